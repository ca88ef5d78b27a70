#!/usr/bin/env bash
# The board under real X input: the built program in a real window on Xvfb, no window manager.
# Each step's outcome is read off a screenshot, by comparing the touched panels with the pictures.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_display
blank_data_folder
start_program "$work/data"

back=$assets/back.png
for panel in 0 6 13 19; do expect_face "$panel" "$back"; done

drag $(at "${design12[@]}") $(panel_at 6)
expect_face 6 "$assets/12.png"
expect_face 0 "$back"
echo "ok - a design dragged from the palette lies on panel 6"

drag $(panel_at 6) $(panel_at 13)
expect_face 13 "$assets/12.png"
expect_face 6 "$assets/12.png"
echo "ok - panel 6 copied onto panel 13"

click $(panel_at 6) 3
expect_face 6 "$back"
expect_face 13 "$assets/12.png"
echo "ok - a right click turned panel 6 face down"

# The turn-all button stands at 3720, 4440, 1335 x 375 twips.
click $((origin_x + (3720 + 1335 / 2) / 15)) $((origin_y + (4440 + 375 / 2) / 15))
for panel in 0 6 13 19; do expect_face "$panel" "$back"; done
echo "ok - the turn-all button turned every panel face down"
