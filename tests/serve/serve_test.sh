#!/usr/bin/env bash
# mercavo-serve over loopback: query strings are not part of the looked-up path, unknown paths fail
# with the store's answer, and port 0 picks a free port and prints it.
set -euo pipefail
serve=$1
out=$(mktemp)
body_file=$(mktemp)
"$serve" --port 0 > "$out" &
pid=$!
trap 'kill $pid 2>/dev/null; rm -f "$out" "$body_file"' EXIT
for _ in $(seq 50); do [ -s "$out" ] && break; sleep 0.1; done
base=$(head -n 1 "$out")
[[ $base == http://127.0.0.1:* ]] || { echo "no address printed: $base"; exit 1; }

fail=0
check() {  # path expected-status expected-content-type [expected-body]
  local headers body status type
  headers=$(curl -s -D - -o "$body_file" "$base${1#/}")
  body=$(tr -d '\000' < "$body_file")
  status=$(head -n 1 <<<"$headers" | cut -d' ' -f2)
  type=$(grep -i '^content-type:' <<<"$headers" | cut -d' ' -f2 | tr -d '\r')
  if [ "$status" != "$2" ] || [[ $type != "$3"* ]] || { [ -n "${4:-}" ] && [ "$body" != "$4" ]; }; then
    echo "FAIL $1: status $status, type $type, body ${body:0:80}"
    fail=1
  fi
}
check "/icon?v=1" 200 image/png
check "/login/?returnTo=%2Fx#frag" 200 text/html
check "/%6Cogin/" 200 text/html
check "/nope?x=1" 500 text/plain "asset not found: nope"
check "/" 500 text/plain "asset not found: index.html"
exit $fail
