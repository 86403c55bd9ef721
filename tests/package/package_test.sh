#!/bin/sh
# Packs BUILD's app component with cpack into a throwaway folder and checks the package. Any
# build type works; `make package` does the same for a Release build.
# Usage: package_test.sh BUILD_DIR VERSION APP_ID SCHEME
set -eu
build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$out" > "$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log" >&2; exit 1; }
deb=$(find "$out" -maxdepth 1 -name '*.deb')
[ -n "$deb" ] || { echo "package_test: cpack wrote no .deb" >&2; exit 1; }
"$here/check_package.sh" "$deb" "$@"
