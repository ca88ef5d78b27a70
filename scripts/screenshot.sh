#!/usr/bin/env bash
# Makes docs/screenshot.png, the picture of the window in the README: the built program on a private
# Xvfb display with a few designs laid on the board.
#   scripts/screenshot.sh [path to the built tessaron]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$top/build/window/tessaron}
assets=$top/assets
source "$top/tests/realwindow/xsession.sh"

start_display
mkdir "$work/data"
cp "$assets/Data.ini" "$work/data/"
start_program "$work/data"

# Palette cells (left, top in twips inside the palette frame at 5280, 240) of the designs to lay out.
design_x() { echo $((origin_x + (5280 + $1) / 15 + 16)); }
design_y() { echo $((origin_y + (240 + $2) / 15 + 16)); }
drag "$(design_x 1440 2400)" "$(design_y 1440 2400)" "$(panel_x 0)" "$(panel_y 0)"   # design 12
drag "$(design_x 240 3000)" "$(design_y 240 3000)" "$(panel_x 7)" "$(panel_y 7)"     # design 9
drag "$(panel_x 0)" "$(panel_y 0)" "$(panel_x 13)" "$(panel_y 13)"
drag "$(design_x 840 360)" "$(design_y 840 360)" "$(panel_x 18)" "$(panel_y 18)"     # design 1
sleep 0.5
mkdir -p "$top/docs"
import -window root -crop "631x512+$origin_x+$origin_y" +repage -strip "$top/docs/screenshot.png"
echo "wrote $top/docs/screenshot.png"
