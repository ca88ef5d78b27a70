#!/usr/bin/env bash
# Makes the pictures in the README: docs/screenshot.png, the window with a few designs laid on the
# board and a prize list in use, and docs/overview.png, the overview 景品一覧 of every prize list;
# the built program on a private Xvfb display.
#   scripts/screenshot.sh [path to the built tessaron]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$top/build/window/tessaron}
assets=$top/assets
source "$top/tests/realwindow/xsession.sh"

start_display
blank_data_folder
# Prizes of other designs than the one whose list the window shows, for the overview.
put_prize_record 9 0 "ルビー" 2 "$data"
put_prize_record 9 1 "サファイア" 1 "$data"
put_prize_record 15 0 "回復薬" 12 "$data"
put_prize_record 15 1 "上回復薬" 3 "$data"
put_prize_record 17 0 "100ゴールド" 25 "$data"
put_prize_record 19 0 "いちごケーキ" 4 "$data"
put_prize_record 27 0 "ｶﾞﾑ" 6 "$data"
start_program "$work/data"

# Palette cells (left, top in twips inside the palette frame at 5280, 240) of the designs to lay out.
design_x() { echo $((origin_x + (5280 + $1) / 15 + 16)); }
design_y() { echo $((origin_y + (240 + $2) / 15 + 16)); }
drag "$(design_x 1440 2400)" "$(design_y 1440 2400)" "$(panel_x 0)" "$(panel_y 0)"   # design 12
drag "$(design_x 240 3000)" "$(design_y 240 3000)" "$(panel_x 7)" "$(panel_y 7)"     # design 9
drag "$(panel_x 0)" "$(panel_y 0)" "$(panel_x 13)" "$(panel_y 13)"
drag "$(design_x 840 360)" "$(design_y 840 360)" "$(panel_x 18)" "$(panel_y 18)"     # design 1

# A prize list: design 12 dropped on the preview box, two prizes added, the second one counted.
frame_x=$((origin_x + 360 / 15))
frame_y=$((origin_y + 6120 / 15))
drag "$(design_x 1440 2400)" "$(design_y 1440 2400)" $((frame_x + 40)) $((frame_y + 52))
for name in 木刀 銀の指輪; do
    click $((frame_x + (3000 + 1095 / 2) / 15)) $((frame_y + (600 + 315 / 2) / 15))
    sleep 0.2
    xdotool type --delay 50 "$name"
    xdotool key Return
done
click $((frame_x + 100)) $((frame_y + 16 + 9 + 16))
for _ in 1 2 3; do click $((frame_x + (4260 + 195 / 2) / 15)) $((frame_y + 240 / 15 + 4)); done
sleep 0.5
mkdir -p "$top/docs"
import -window root -crop "631x512+$origin_x+$origin_y" +repage -strip "$top/docs/screenshot.png"
echo "wrote $top/docs/screenshot.png"

xdotool key ctrl+f
overview=$(timeout 10 xdotool search --sync --onlyvisible --name '^景品一覧$' | head -n 1) \
    || fail "Ctrl+F opened no overview"
sleep 0.5
import -window "$overview" -strip "$top/docs/overview.png"
echo "wrote $top/docs/overview.png"
