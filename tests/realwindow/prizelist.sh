#!/usr/bin/env bash
# One typical use of the prize list under real X input, with a window manager: design 12 dropped on
# the preview, a prize added (and selected, its count shown) and counted, the window closed from
# the window manager; Data.ini holds the prize. Started again, the list shows it, and a double
# click removes it for good.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_display
start_window_manager
blank_data_folder

# Places in window coordinates, beside those of xsession.sh: in the prize data frame, the list's
# first item and its first row, where a white name shows on the green, and the count display.
first_item=($((frame_x + (1200 + 1695 / 2) / 15)) $((frame_y + 240 / 15 + 9)))
first_row=($((frame_x + 1200 / 15 + 2)) $((frame_y + 240 / 15 + 2)) 100 14)
count=($((frame_x + 3840 / 15)) $((frame_y + 240 / 15)) $((420 / 15)) $((255 / 15)))

list_shows_a_name() { [ "$(white_pixels "${first_row[@]}")" -gt 20 ]; }
list_is_empty() { [ "$(white_pixels "${first_row[@]}")" = 0 ]; }

start_program "$work/data"
drag $(at "${design12[@]}") $(at "${preview[@]}")
expect_preview "$assets/12.png"
list_is_empty || fail "design 12's list is not empty at the start"

before=$(area_digest "${entry[@]}")
click $(at "${new_prize[@]}")
# Typed before the entry has the focus, the name would go astray.
wait_until 5 area_changed "$before" "${entry[@]}" || fail "the new-prize button did not open the entry"
before=$(area_digest "${count[@]}")
xdotool type "Ruby sword"
xdotool key Return
wait_until 5 list_shows_a_name || fail "the new prize does not show in the list"
wait_until 5 area_changed "$before" "${count[@]}" || fail "the new prize's count 1 does not show"
before=$(area_digest "${count[@]}")
click $(at "${up_arrow[@]}")
wait_until 5 area_changed "$before" "${count[@]}" || fail "the up arrow did not change the count"
close_window
[ "$(prize_record 12 0 "$data")" = '"Ruby sword",2' ] \
    || fail "design 12, slot 0 holds $(prize_record 12 0 "$data")"
echo "ok - design 12's new prize and its count of 2 are in Data.ini after closing"

start_program "$work/data"
drag $(at "${design12[@]}") $(at "${preview[@]}")
wait_until 5 list_shows_a_name || fail "design 12's list does not show the prize"
echo "ok - started again, design 12's list shows the prize"
xdotool mousemove $(at "${first_item[@]}")
# Two clicks well within the double-click interval.
xdotool click --repeat 2 --delay 80 1
wait_until 5 list_is_empty || fail "the double-clicked prize still shows"
close_window
[ "$(prize_record 12 0 "$data")" = '"",0' ] \
    || fail "design 12, slot 0 still holds $(prize_record 12 0 "$data")"
cmp -s "$assets/Data.ini" "$data" || fail "Data.ini is not blank again"
echo "ok - a double click removed it for good"
