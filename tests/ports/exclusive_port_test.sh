#!/usr/bin/env bash
# A second local backend (or mercavo-serve) started on a port that one already holds must exit at
# once with a line naming the port, and the first must keep answering every request itself.
# Usage: exclusive_port_test.sh BACKEND_BINARY SERVE_BINARY
set -euo pipefail
backend=$1
serve=$2
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail=0

# Waits for the first line of a server's output file; prints it.
first_line() {
  for _ in $(seq 100); do
    [ -s "$1" ] && { head -n 1 "$1"; return; }
    sleep 0.05
  done
  echo "no address in $1" >&2
  exit 1
}

# Starts a second server in the background; it must exit non-zero within a second with the
# expected line. One that keeps running is left running until the first server was checked.
second=
expect_refused() {  # expected-text command...
  local expected=$1 status=running
  shift
  "$@" > "$work/second.out" 2> "$work/second.err" &
  second=$!
  for _ in $(seq 20); do
    if ! kill -0 "$second" 2>/dev/null; then
      set +e
      wait "$second"
      status=$?
      set -e
      second=
      break
    fi
    sleep 0.05
  done
  if [ "$status" = running ] || [ "$status" -eq 0 ] || ! grep -qF "$expected" "$work/second.err"; then
    echo "FAIL $*: status $status after a second, said: $(cat "$work/second.err")"
    fail=1
  fi
}
stop_second() {
  if [ -n "$second" ]; then kill "$second" 2>/dev/null || true; wait "$second" 2>/dev/null || true; fi
  second=
}

# 50 requests to the first server, each on a connection of its own, each answered 200 by it.
expect_all_answered() {  # url [curl args...]
  local url=$1 others
  shift
  others=$(curl -s -w '%{http_code}\n' -H 'Connection: close' "$@" \
             $(for _ in $(seq 50); do echo "-o /dev/null $url"; done) | grep -vc '^200$' || true)
  if [ "$others" -ne 0 ]; then
    echo "FAIL $url: $others of 50 requests not answered 200"
    fail=1
  fi
}

# The local backend: the same backend port, then the same web port.
key=$("$backend" --data "$work/first" --print-public-key)
"$backend" --data "$work/first" --port 0 --web-port 0 > "$work/first.out" 2> /dev/null &
pids+=($!)
first_line "$work/first.out" > /dev/null
base=$(sed -n 's/^backend //p' "$work/first.out")
web=$(sed -n 's/^web //p' "$work/first.out")
port=${base##*:}
web_port=${web##*:}
expect_refused "port $port is already in use" \
  "$backend" --data "$work/second" --port "$port" --web-port 0 --seed
expect_all_answered "$base/rest/v1/businesses?select=id" -H "apikey: $key"
stop_second
expect_refused "web port $web_port is already in use" \
  "$backend" --data "$work/second" --port 0 --web-port "$web_port"
expect_all_answered "$web/"
stop_second
[ ! -e "$work/second/mercavo.db" ] || { echo "FAIL a refused backend opened its store"; fail=1; }

# mercavo-serve.
"$serve" --port 0 > "$work/serve.out" &
pids+=($!)
page_base=$(first_line "$work/serve.out")
page_port=${page_base#http://127.0.0.1:}
page_port=${page_port%/}
expect_refused "port $page_port is already in use" "$serve" --port "$page_port"
expect_all_answered "${page_base}icon"
stop_second
exit $fail
