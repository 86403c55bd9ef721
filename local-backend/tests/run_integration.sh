#!/usr/bin/env bash
# Starts the backend on a free port with a fresh data folder, then runs the pages' backend client
# against it (web/test/integration). Usage: run_integration.sh BACKEND_BINARY WEB_DIR
set -euo pipefail
backend=$1
web=$2
work=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

key=$("$backend" --data "$work/data" --print-public-key)
"$backend" --data "$work/data" --port 0 --web-port 0 > "$work/backend.out" 2> "$work/backend.log" &
pid=$!
for _ in $(seq 100); do
  grep -q '^backend ' "$work/backend.out" 2>/dev/null && break
  sleep 0.05
done
url=$(sed -n 's/^backend //p' "$work/backend.out")
if [ -z "$url" ]; then
  echo "the backend did not start" >&2
  cat "$work/backend.log" >&2
  exit 1
fi

cd "$web"
MERCAVO_INTEGRATION_BACKEND_URL="$url" MERCAVO_INTEGRATION_BACKEND_KEY="$key" \
  npx vitest run test/integration
