#!/usr/bin/env bash
# Installs what is missing, builds Tessaron and opens its window. The program keeps its prize records in
# Data.ini in the folder it runs in: this folder, the one the command is started from. A blank Data.ini
# is placed there only when the folder has none.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$top/build

bash "$top/scripts/deps.sh" run
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target tessaron

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Tessaron is built ($build/app/tessaron), but there is no display to open its window on:" >&2
    echo "run this command again from a desktop session (DISPLAY or WAYLAND_DISPLAY unset here)." >&2
    exit 1
fi

# Never over an existing file, and never through a link that points somewhere else.
if [ ! -e Data.ini ] && [ ! -L Data.ini ]; then
    cp --no-clobber "$top/assets/Data.ini" Data.ini
    echo "Placed a blank Data.ini in $PWD"
fi
exec "$build/app/tessaron"
