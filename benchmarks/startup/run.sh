#!/usr/bin/env bash
# Start-up figures of Tessaron's window beside a plain Qt window showing one Japanese label (and the
# same window empty), on a private Xvfb display, at a scale of 1 and again at 2 (QT_SCALE_FACTOR=2):
#   bash benchmarks/startup/run.sh BUILD_FOLDER [RUNS]
# Builds nothing: build the startup_benchmark target first. At each scale every window is started
# RUNS times (15 by default), in turn at random, and the table ends with the medians and the goal,
# which is for a scale of 1. Timings follow the machine's load: the table's head gives it.
set -euo pipefail

build=${1:?usage: run.sh BUILD_FOLDER [RUNS]}
runs=${2:-15}
benchmark=$(cd "$build" && pwd)/benchmarks/startup/startup_benchmark
[ -x "$benchmark" ] || { echo "run.sh: $benchmark is missing: build the startup_benchmark target" >&2; exit 1; }
assets=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../assets" && pwd)

source "$(dirname "${BASH_SOURCE[0]}")/../../tests/support/session.sh"

# The screen holds the window whole at a scale of 2.
start_display 1920x1200

# The windows run where a blank Data.ini is, with a private runtime folder and no leftover platform
# choice from the environment. The session bus address leads nowhere: a desktop session has a bus, and
# without any address every Qt program would spend its start forking dbus-launch to look for one.
mkdir -m 700 "$work/runtime"
blank_data_folder
cd "$work/data"
for scale in 1 2; do
    env -u QT_QPA_PLATFORM -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
        QT_SCALE_FACTOR="$scale" XDG_RUNTIME_DIR="$work/runtime" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$work/runtime/no-bus" \
        "$benchmark" --benchmark_repetitions="$runs" --benchmark_enable_random_interleaving=true \
        --benchmark_report_aggregates_only=true
done
