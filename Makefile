# make run: build everything, start the local backend, open the window.
# make test: build the test configuration and run every suite under CTest.
# make lint: clang-tidy over the native code, on the test build's compile commands.
# make package: the Debian package of a Release build, then its check.
# make bench: benchmarks (never part of the tests).
# make fuzz: the fuzz targets of the test build, each for FUZZ_SECONDS on the committed corpus.

BUILD         ?= build
TEST_BUILD    ?= build-test
RELEASE_BUILD ?= build-release
JOBS          ?= $(shell nproc)
FUZZ_SECONDS  ?= 60
BENCH_RUNS    ?= 5

# Warnings are errors in every build made here (and so in CI); a packager's own build leaves
# them warnings.
DEV_FLAGS = -DMERCAVO_WERROR=ON

# The test build has its own ports and data, so `make test` never collides with `make run`.
TEST_FLAGS = $(DEV_FLAGS) -DMERCAVO_AUTOMATION=ON \
             -DMERCAVO_BACKEND_URL=http://127.0.0.1:55421 \
             -DMERCAVO_WEB_ORIGIN=http://127.0.0.1:55423

.PHONY: deps build run test test-build lint package bench fuzz format clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(DEV_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	scripts/run $(BUILD)

test-build: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TEST_FLAGS)
	cmake --build $(TEST_BUILD) -j $(JOBS)

test: test-build
	cd $(TEST_BUILD) && ctest --output-on-failure --timeout 600

# The shipped code: the app, its libraries and tools, and the local backend (not the generated store
# tables, the test suites or the benchmarks).
lint: test-build
	run-clang-tidy -p $(TEST_BUILD) -quiet -j $(JOBS) '$(CURDIR)/(native|local-backend/src)/'

# The package lands in $(RELEASE_BUILD); the check packs once more into a throwaway folder.
package: deps
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release $(DEV_FLAGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	cd $(RELEASE_BUILD) && cpack && ctest -L 'package|install' --output-on-failure

bench: build
	scripts/bench $(BUILD) $(BENCH_RUNS) $(TEST_BUILD)

fuzz: test-build
	tests/fuzz/run.sh $(TEST_BUILD)/fuzz $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(RELEASE_BUILD)
