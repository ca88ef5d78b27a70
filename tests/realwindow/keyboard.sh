#!/usr/bin/env bash
# The window from the keyboard alone, under real X input with a window manager: the focus starts on
# the first panel with no mark; Tab shows the mark on the next panel; Shift+Tab from the first panel
# enters the palette, whose arrow keys reach design 12; Ctrl+C there and Ctrl+V on two panels and on
# the preview place it and show its prize list; Delete turns a panel face down and Ctrl+Z turns it
# back. Each step's outcome is read off a screenshot; a focused control is checked once the focus
# has left it, since its mark covers part of its face.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_display
start_window_manager
blank_data_folder
# Design 12's first prize.
put_prize_record 12 0 "Ruby sword" 3 "$data"

# Places in window coordinates, beside those of xsession.sh: design 0 stands at 240, 360 twips in
# the palette frame, the list at 1200, 240 in the prize data frame.
design0=($(((5280 + 240) / 15)) $(((240 + 360) / 15)) 33 33)
first_row=($((frame_x + 1200 / 15 + 4)) $((frame_y + 240 / 15 + 4)) 90 10)
list_shows_a_name() { [ "$(white_pixels "${first_row[@]}")" -gt 20 ]; }
marked() { ! shows_face $(panel_face "$1") "$assets/back.png"; }
design0_unmarked() { [ "$(area_digest "${design0[@]}")" = "$palette_before" ]; }

start_program "$work/data"
back=$assets/back.png
palette_before=$(area_digest "${design0[@]}")
expect_face 0 "$back"
expect_face 1 "$back"
echo "ok - before any key the focused first panel shows no mark"

xdotool key Tab
wait_until 5 marked 1 || fail "Tab showed no focus mark on the second panel"
expect_face 0 "$back"
echo "ok - Tab moves the focus to the second panel, which shows the mark"

xdotool key shift+Tab shift+Tab
wait_until 5 area_changed "$palette_before" "${design0[@]}" \
    || fail "Shift+Tab from the first panel shows no mark in the palette"
expect_face 1 "$back"
echo "ok - Shift+Tab from the first panel enters the palette at design 0"

# Design 0, down to 5, 24 and 31, right to 23 and 12; then to the first two panels.
xdotool key Down Down Down Right Right ctrl+c Tab
wait_until 5 design0_unmarked \
    || fail "the palette still shows a mark on design 0"
xdotool key ctrl+v Tab ctrl+v Tab
expect_face 0 "$assets/12.png"
expect_face 1 "$assets/12.png"
echo "ok - design 12 reached with the arrow keys, taken with Ctrl+C and put on two panels with Ctrl+V"

xdotool key shift+Tab Delete Tab
expect_face 1 "$back"
xdotool key ctrl+z
expect_face 1 "$assets/12.png"
echo "ok - Delete turned the second panel face down and Ctrl+Z turned it back"

# From the third panel on to the last, the turn-all button and the preview; then the list.
for _ in $(seq 19); do xdotool key Tab; done
xdotool key ctrl+v Tab
expect_preview "$assets/12.png"
wait_until 5 list_shows_a_name || fail "the list does not show design 12's prize"
echo "ok - Ctrl+V on the preview shows design 12 and its prize list"
