#!/usr/bin/env bash
# ヘルプ as a screen reader user meets it, on Xvfb with a window manager and an accessibility bus of
# its own: opened with F1 from the main window and from 景品一覧, its page read whole through the
# bus (the parts of the window, the table of keys, where this run keeps the records), searched,
# closed with Escape.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/atspisession.sh"

start_display
start_window_manager
start_accessibility_bus
blank_data_folder

start_program "$work/data"
run_checks help.py "$(realpath "$data")"
close_window
echo "ok - closing the main window ended the program, the help open beside it"
