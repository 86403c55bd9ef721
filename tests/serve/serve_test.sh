#!/usr/bin/env bash
# mercavo-serve over loopback: query strings are not part of the looked-up path, unknown paths fail
# with the store's answer, port 0 picks a free port and prints it, and a Range header gets at most
# the stored bytes: one range, clamped; 416 past the end; the whole body once for a list.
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

# Ranges, against the stored asset's own bytes.
whole="$body_file.whole"
curl -s -o "$whole" "${base}mercavo-icon.svg"
size=$(stat -c %s "$whole")
range() {  # header expected-status expected-content-range first-byte length
  local headers status content_range
  headers=$(curl -s -D - -o "$body_file" -H "Range: $1" "${base}mercavo-icon.svg")
  status=$(head -n 1 <<<"$headers" | cut -d' ' -f2)
  content_range=$(grep -i '^content-range:' <<<"$headers" | cut -d' ' -f2- | tr -d '\r' || true)
  if [ "$status" != "$2" ] || [ "$content_range" != "$3" ] ||
     ! cmp -s "$body_file" <(tail -c +"$(($4 + 1))" "$whole" | head -c "$5"); then
    echo "FAIL Range ${1:0:40}: status $status, content-range '$content_range'," \
         "$(stat -c %s "$body_file") bytes"
    fail=1
  fi
}
range "bytes=5-9" 206 "bytes 5-9/$size" 5 5
range "bytes=0-40460" 206 "bytes 0-$((size - 1))/$size" 0 "$size"
range "bytes=-100" 206 "bytes $((size - 100))-$((size - 1))/$size" $((size - 100)) 100
range "bytes=$size-" 416 "bytes */$size" 0 0
range "bytes=40000-40460" 416 "bytes */$size" 0 0
many="bytes=0-$((size - 1))"
for _ in $(seq 900); do many+=",0-$((size - 1))"; done
range "$many" 200 "" 0 "$size"
range "bytes=0-1$(printf ',%.0s' $(seq 12000))" 200 "" 0 "$size"
check "/icon" 200 image/png  # still serving
rm -f "$whole"
exit $fail
