#!/usr/bin/env bash
# Editing without slips, under real X input with a window manager: a panel dropped on the preview
# shows the list of the design on that panel, not of the design last pressed in the palette; a
# removed prize comes back with Ctrl+Z; Ctrl+Y typed in the name entry redoes nothing of the
# window's (X's key scheme redoes with Ctrl+Shift+Z); and Data.ini after closing holds the records
# as they were.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_display
start_window_manager
blank_data_folder
# Design 12 holds two prizes, slots 0 and 1; design 30 none.
put_prize_record 12 0 "Ruby sword" 3 "$data"
put_prize_record 12 1 "Shield" 1 "$data"
cp "$data" "$work/seeded.ini"

# Places in window coordinates, beside those of xsession.sh: the palette's design 30, the list's
# first item in the prize data frame and the help label at 600, 5160 twips.
design30=($(design_at 1440 3000))
first_item=($((frame_x + (1200 + 1695 / 2) / 15)) $((frame_y + 240 / 15 + 7)))
list_below_items=(${first_item[0]} $((frame_y + 240 / 15 + 60)))
# The list's second row (rows are 13 pixels high), where a white name shows on the green.
second_row=($((frame_x + 1200 / 15 + 2)) $((frame_y + 240 / 15 + 15)) 100 11)
help_label=($((600 / 15)) $((5160 / 15)) 281 49)

two_entries() { [ "$(white_pixels "${second_row[@]}")" -gt 20 ]; }
one_entry() { [ "$(white_pixels "${second_row[@]}")" = 0 ]; }

start_program "$work/data"
drag $(at "${design12[@]}") $(panel_at 0)
expect_face 0 "$assets/12.png"
# Design 30 is the design last pressed in the palette; its list is empty.
drag $(at "${design30[@]}") $(panel_at 1)
expect_face 1 "$assets/30.png"
drag $(panel_at 0) $(at "${preview[@]}")
expect_preview "$assets/12.png"
wait_until 5 two_entries || fail "the dropped panel's design 12 does not show its two prizes"
echo "ok - a panel dropped on the preview shows the list of its design"

before=$(area_digest "${help_label[@]}")
click $(at "${first_item[@]}")
wait_until 5 area_changed "$before" "${help_label[@]}" || fail "selecting a prize changed no help"
# The help text on a selected prize; a click below the items keeps the selection, and keeps the
# double click that follows from pairing with the click above.
selected_help=$(area_digest "${help_label[@]}")
click $(at "${list_below_items[@]}")
xdotool mousemove $(at "${first_item[@]}")
xdotool click --repeat 2 --delay 80 1
wait_until 5 one_entry || fail "the double-clicked prize still shows"
wait_until 5 area_changed "$selected_help" "${help_label[@]}" \
    || fail "the help label does not say that the removal can be undone"
xdotool key ctrl+z
wait_until 5 two_entries || fail "Ctrl+Z did not bring the removed prize back"
echo "ok - a removed prize came back with Ctrl+Z"

before=$(area_digest "${entry[@]}")
click $(at "${new_prize[@]}")
wait_until 5 area_changed "$before" "${entry[@]}" || fail "the new-prize button did not open the entry"
xdotool type "Gem"
before=$(area_digest "${entry[@]}")
xdotool key ctrl+y
xdotool type "s"
# Once the s shows, the Ctrl+Y before it has been handled.
wait_until 5 area_changed "$before" "${entry[@]}" || fail "the entry did not take the typing"
two_entries || fail "Ctrl+Y in the name entry redid the removal"
echo "ok - Ctrl+Y in the name entry left the window's changes alone"

close_window
cmp -s "$work/seeded.ini" "$data" || fail "Data.ini differs from what it held: design 12 holds" \
    "$(prize_record 12 0 "$data") and $(prize_record 12 1 "$data")"
echo "ok - Data.ini holds the prizes as they were"
