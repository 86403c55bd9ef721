#!/usr/bin/env bash
# Cold start to first paint of the start page, memory of the whole process tree once it shows, and
# the CPU the tree spends over the start page's 12.5 s: the window against WebKitGTK's MiniBrowser
# loading the same document from mercavo-serve, with its default rendering and with the window's
# (compositing on or off as the window decides on this machine; also with its web-process
# sandbox, which the window always has). Runs alternate, each with a fresh HOME.
# Usage: bench/desktop/run.sh BUILD_DIR [RUNS] [OUT_DIR]: OUT_DIR/<variant>.jsonl, one line a run,
# and OUT_DIR/rendering (on or off); medians are printed. MERCAVO_APP names another app binary to
# measure (an installed one, say) against the same page.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
probe="$build/bench/desktop/mercavo-paint-probe"
app="${MERCAVO_APP:-$build/native/app/mercavo}"
minibrowser="$(pkg-config --variable=libdir webkit2gtk-4.1)/webkit2gtk-4.1/MiniBrowser"
work=$(mktemp -d)
out=${3:-$work/results}
mkdir -p "$out"
rm -f "$out"/*.jsonl
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The start page hands over at 12.5 s after it mounts; memory is read 3 s after the first paint.
settle_ms=3000
cpu_ms=12500

rendering=$("$build/bench/desktop/mercavo-rendering-choice")
echo "$rendering" > "$out/rendering"
# WebKit's own switch is the only way to turn MiniBrowser's compositing off.
same_policy=()
[ "$rendering" = off ] && same_policy=(env WEBKIT_DISABLE_COMPOSITING_MODE=1)

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$work/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$work/display")" NO_AT_BRIDGE=1
unset WAYLAND_DISPLAY
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")

"$build/native/serve/mercavo-serve" --port 0 > "$work/serve" &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/serve" ] && break; sleep 0.1; done
page="$(head -n 1 "$work/serve")desktop-start/"

measure() {
  local variant=$1 run=$2 home="$work/$1-$2"
  mkdir -p "$home"/{config,data,cache,runtime}
  chmod 700 "$home/runtime"
  local command
  case $variant in
    mercavo) command=("$app") ;;
    minibrowser) command=("$minibrowser" "$page") ;;
    minibrowser-same-policy) command=("${same_policy[@]}" "$minibrowser" "$page") ;;
    minibrowser-same-policy-sandbox)
      command=("${same_policy[@]}" "$minibrowser" --enable-sandbox "$page") ;;
  esac
  # A session bus per run: the app is single-instance on the bus, and a run that found the
  # previous one still registered would hand over to it instead of opening a window.
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
    dbus-run-session -- "$probe" --settle-ms "$settle_ms" --cpu-ms "$cpu_ms" -- "${command[@]}" \
    >> "$out/$variant.jsonl" 2>/dev/null || echo "$variant run $run: no measurement" >&2
}

variants=(mercavo minibrowser minibrowser-same-policy minibrowser-same-policy-sandbox)
for run in $(seq "$runs"); do
  # Rotate the order so no variant always starts right after another's exit.
  shift_by=$(( (run - 1) % ${#variants[@]} ))
  for i in "${!variants[@]}"; do
    measure "${variants[$(( (i + shift_by) % ${#variants[@]} ))]}" "$run"
  done
done
node "$here/report.mjs" "$out" "${variants[@]}"
