#!/usr/bin/env bash
# One typical use of the prize list under real X input, with a window manager: design 12 dropped on
# the preview, a prize added and counted, the window closed from the window manager; Data.ini holds
# the prize. Started again, the list shows it, and a double click removes it for good.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_display
start_window_manager
mkdir "$work/data"
cp "$assets/Data.ini" "$work/data/"
data=$work/data/Data.ini
# Design 12 is the 5th prize design from 8: its records start at line (12 - 8) * 41 + 1.
record=$(((12 - 8) * 41 + 1))

# Places in window coordinates: the prize data frame stands at 360, 6120 twips.
frame_x=$((360 / 15))
frame_y=$((6120 / 15))
design12_x=$(((5280 + 1440) / 15 + 16))
design12_y=$(((240 + 2400) / 15 + 16))
preview_x=$((frame_x + 120 / 15 + 32))
preview_y=$((frame_y + 300 / 15 + 32))
new_prize_x=$((frame_x + (3000 + 1095 / 2) / 15))
new_prize_y=$((frame_y + (600 + 315 / 2) / 15))
first_item_x=$((frame_x + (1200 + 1695 / 2) / 15))
first_item_y=$((frame_y + 240 / 15 + 9))
up_arrow_x=$((frame_x + (4260 + 195 / 2) / 15))
up_arrow_y=$((frame_y + 240 / 15 + 4))
# The list's first row, where a white name shows on the green.
first_row=($((frame_x + 1200 / 15 + 2)) $((frame_y + 240 / 15 + 2)) 100 14)

at() { echo $((origin_x + $1)) $((origin_y + $2)); }

start_program "$work/data"
drag $(at "$design12_x" "$design12_y") $(at "$preview_x" "$preview_y")
expect_preview=$(white_pixels "${first_row[@]}")
[ "$expect_preview" = 0 ] || fail "design 12's list is not empty at the start"
click $(at "$new_prize_x" "$new_prize_y")
sleep 0.3
xdotool type --delay 30 "Ruby sword"
xdotool key Return
sleep 0.3
[ "$(white_pixels "${first_row[@]}")" -gt 20 ] || fail "the new prize does not show in the list"
click $(at "$first_item_x" "$first_item_y")
sleep 0.2
click $(at "$up_arrow_x" "$up_arrow_y")
sleep 0.3
close_window
[ "$status" = 0 ] || fail "closing ended with status $status: $(cat "$work/program.log")"
[ "$(record_line "$record" "$data")" = '"Ruby sword",2' ] \
    || fail "record $record holds $(record_line "$record" "$data")"
echo "ok - design 12's new prize and its count of 2 are in Data.ini after closing"

start_program "$work/data"
drag $(at "$design12_x" "$design12_y") $(at "$preview_x" "$preview_y")
sleep 0.3
[ "$(white_pixels "${first_row[@]}")" -gt 20 ] || fail "design 12's list does not show the prize"
echo "ok - started again, design 12's list shows the prize"
xdotool mousemove $(at "$first_item_x" "$first_item_y")
sleep 0.1
xdotool click --repeat 2 --delay 80 1
sleep 0.3
[ "$(white_pixels "${first_row[@]}")" = 0 ] || fail "the double-clicked prize still shows"
close_window
[ "$status" = 0 ] || fail "closing ended with status $status: $(cat "$work/program.log")"
[ "$(record_line "$record" "$data")" = '"",0' ] \
    || fail "record $record still holds $(record_line "$record" "$data")"
cmp -s "$assets/Data.ini" "$data" || fail "Data.ini is not blank again"
echo "ok - a double click removed it for good"
