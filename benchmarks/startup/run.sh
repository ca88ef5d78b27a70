#!/usr/bin/env bash
# Start-up figures of Tessaron's window beside a plain Qt window, on a private Xvfb display:
#   bash benchmarks/startup/run.sh BUILD_FOLDER [RUNS]
# Builds nothing: build the startup_benchmark target first. Each window is started RUNS times (7 by
# default), in turn at random, and the table ends with the medians and the goal.
set -euo pipefail

build=${1:?usage: run.sh BUILD_FOLDER [RUNS]}
runs=${2:-7}
benchmark=$(cd "$build" && pwd)/benchmarks/startup/startup_benchmark
[ -x "$benchmark" ] || { echo "run.sh: $benchmark is missing: build the startup_benchmark target" >&2; exit 1; }
assets=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../assets" && pwd)

work=$(mktemp -d)
xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
read -r -t 10 -u "$displayfd" number || { echo "run.sh: Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }

# The windows run where a blank Data.ini is, with a private runtime folder and no leftover platform
# choice from the environment. The session bus address leads nowhere: a desktop session has a bus, and
# without any address every Qt program would spend its start forking dbus-launch to look for one.
mkdir -m 700 "$work/runtime"
cp "$assets/Data.ini" "$work/"
cd "$work"
env -u QT_QPA_PLATFORM DISPLAY=":$number" XDG_RUNTIME_DIR="$work/runtime" \
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus" \
    "$benchmark" --benchmark_repetitions="$runs" --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true
