#!/usr/bin/env bash
# Runs the fuzz targets of a build over the committed seed corpus.
#   run.sh --smoke FUZZ_BUILD_DIR          each target over its corpus once (the CTest smoke)
#   run.sh FUZZ_BUILD_DIR [SECONDS]        each target for SECONDS (default 60), `make fuzz`
# New inputs go to FUZZ_BUILD_DIR/corpus/TARGET, findings to FUZZ_BUILD_DIR/findings/TARGET;
# the committed corpus is only read. Exit status 1 when a target found something.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
smoke=
if [ "${1:-}" = --smoke ]; then smoke=1; shift; fi
build=$(cd "$1" && pwd)
seconds=${2:-60}
targets=(store_path_fuzz policy_fuzz serve_request_fuzz rest_query_fuzz json_body_fuzz)

status=0
for target in "${targets[@]}"; do
  seeds="$here/corpus/$target"
  work="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$work" "$findings"
  if [ -n "$smoke" ]; then
    args=(-runs=0 "$seeds")
  else
    args=(-max_total_time="$seconds" -print_final_stats=1 "$work" "$seeds")
  fi
  echo "== $target"
  if ! "$build/$target" -artifact_prefix="$findings/" "${args[@]}" 2>"$build/$target.log"; then
    tail -n 30 "$build/$target.log"
    echo "FAIL $target: see $findings and $build/$target.log"
    status=1
  else
    grep -E '^(Done|stat::number_of_executed_units|#[0-9]+ *DONE)' "$build/$target.log" || true
  fi
done
exit $status
