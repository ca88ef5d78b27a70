#!/usr/bin/env bash
# 記録の履歴 as a keyboard and screen reader user meets it, on Xvfb with a window manager and an
# accessibility bus of its own: opened with Ctrl+H, its lists and rows read whole, searched, a
# difference chosen and brought in with the keyboard, closed with Escape; Data.ini holds the prize
# brought in once the window closes.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/atspisession.sh"

start_display
start_window_manager
start_accessibility_bus
blank_data_folder
put_prize_record 12 0 "Ruby sword" 3 "$data"
mkdir "$data.versions"
cp "$assets/Data.ini" "$data.versions/opened-20261210-090000.ini"
put_prize_record 12 0 "Ruby sword" 1 "$data.versions/opened-20261210-090000.ini"
put_prize_record 12 1 "Axe" 2 "$data.versions/opened-20261210-090000.ini"

start_program "$work/data"
run_checks history.py
close_window
[ "$(prize_record 12 0 "$data")" = '"Ruby sword",3' ] && [ "$(prize_record 12 1 "$data")" = '"Axe",2' ] \
    || fail "Data.ini holds $(prize_record 12 0 "$data") and $(prize_record 12 1 "$data")"
echo "ok - Data.ini holds the prize brought in, after the one of today"
