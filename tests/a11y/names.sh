#!/usr/bin/env bash
# What a screen reader finds in the window and hears as it changes, read from the accessibility bus:
# the built program on Xvfb with an accessibility bus of its own, driven by real X input.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/atspisession.sh"

start_display
start_accessibility_bus
blank_data_folder
# Design 12's first prize, ABC, won three times.
put_prize_record 12 0 "ABC" 3 "$data"
start_program "$work/data"
run_checks names.py "$assets" "$origin_x" "$origin_y"
