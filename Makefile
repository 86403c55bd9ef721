# make run: build everything, start the local backend, open the window.
# make test: build the test configuration and run every suite under CTest.
# make lint: clang-tidy over the native code, on the test build's compile commands.
# make bench: benchmarks (never part of the tests).
# make fuzz: the fuzz targets of the test build, each for FUZZ_SECONDS on the committed corpus.

BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60

# The test build has its own ports and data, so `make test` never collides with `make run`.
TEST_FLAGS = -DMERCAVO_AUTOMATION=ON \
             -DMERCAVO_BACKEND_URL=http://127.0.0.1:55421 \
             -DMERCAVO_WEB_ORIGIN=http://127.0.0.1:55423

.PHONY: deps build run test test-build lint bench fuzz format clean

deps:
	scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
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

bench: build
	scripts/bench $(BUILD) $(TEST_BUILD)

fuzz: test-build
	tests/fuzz/run.sh $(TEST_BUILD)/fuzz $(FUZZ_SECONDS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
