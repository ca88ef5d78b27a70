#!/usr/bin/env bash
# The overview 景品一覧 as a keyboard and screen reader user meets it, on Xvfb with a window
# manager and an accessibility bus of its own: opened with Ctrl+F, searched by typing half-width
# kana, a prize chosen with Enter and one with a double click, closed with Escape; opened again,
# it goes when the main window is closed, and the program ends.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/atspisession.sh"

start_display
start_window_manager
# The characters typed that the keymap lacks (ｶ, ﾞ, 剣), on keys of their own. Otherwise xdotool
# binds a spare key for each one and takes it back at once, and a program that reads the keymap
# after that reads another character or none. (The window manager keeps the X server from
# resetting the keymap: a server resets when its last client leaves.)
keycode=249
for keysym in UFF76 UFF9E U5263; do
    xmodmap -e "keycode $keycode = $keysym"
    keycode=$((keycode + 1))
done
start_accessibility_bus
blank_data_folder
put_prize_record 12 0 "Ruby sword" 3 "$data"
put_prize_record 20 0 "ガム" 2 "$data"
put_prize_record 20 1 "ｶﾞﾑ" 4 "$data"
cp "$data" "$work/seeded.ini"

start_program "$work/data"
run_checks overview.py
close_window
echo "ok - closing the main window ended the program, the overview open beside it"
cmp -s "$work/seeded.ini" "$data" || fail "Data.ini changed, though no prize was changed"
echo "ok - Data.ini holds the prizes as they were"
