#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: unit and widget tests, the format
# check, the real-window tests under Xvfb, the packaging checks and a bounded fuzzing run.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build

bash "$top/scripts/deps.sh" test
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --timeout 900
