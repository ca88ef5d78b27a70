#!/usr/bin/env bash
# Makes the pictures in the README: docs/screenshot.png, the window with a few designs laid on the
# board and a prize list in use, docs/overview.png, the overview 景品一覧 of every prize list, and
# docs/history.png, 記録の履歴 with another program's version chosen; the built program on a
# private Xvfb display. Then docs/stats.png and docs/stats@2x.png, 統計 on a made-up month of play
# at a scale of 1 and 2, drawn offscreen by the build's stats_picture.
#   scripts/screenshot.sh [path to the built tessaron [path to the built stats_picture]]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program=${1:-$top/build/app/tessaron}
stats_picture=${2:-$(dirname "$program")/../tests/stats/stats_picture}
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
# Another program's version, kept the evening before: other counts, and a prize removed since.
mkdir "$data.versions"
cp "$data" "$data.versions/changed-20261212-193000.ini"
put_prize_record 9 0 "ルビー" 5 "$data.versions/changed-20261212-193000.ini"
put_prize_record 15 0 "回復薬" 10 "$data.versions/changed-20261212-193000.ini"
put_prize_record 15 2 "エリクサー" 1 "$data.versions/changed-20261212-193000.ini"
start_program "$work/data"

# Designs 12, 9 (its palette cell at 240, 3000 twips) and 1 (at 840, 360) laid out, 12 copied.
drag $(at "${design12[@]}") $(panel_at 0)
drag $(at $(design_at 240 3000)) $(panel_at 7)
drag $(panel_at 0) $(panel_at 13)
drag $(at $(design_at 840 360)) $(panel_at 18)

# A prize list: design 12 dropped on the preview box, two prizes added, the second one counted.
drag $(at "${design12[@]}") $(at "${preview[@]}")
for name in 木刀 銀の指輪; do
    click $(at "${new_prize[@]}")
    sleep 0.2
    xdotool type --delay 50 "$name"
    xdotool key Return
done
click $(at $((frame_x + 100)) $((frame_y + 16 + 9 + 16)))
for _ in 1 2 3; do click $(at "${up_arrow[@]}"); done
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

# The records as the window opened them are kept by now, the newest version; the other program's
# is the one below it.
xdotool key ctrl+h
history=$(timeout 10 xdotool search --sync --onlyvisible --name '^記録の履歴$' | head -n 1) \
    || fail "Ctrl+H opened no 記録の履歴"
sleep 0.5
xdotool key Down
sleep 0.5
import -window "$history" -strip "$top/docs/history.png"
echo "wrote $top/docs/history.png"

# 統計: the made-up month is of Tokyo's days, wherever the pictures are made.
TZ=Asia/Tokyo QT_SCALE_FACTOR=1 "$stats_picture" "$top/docs/stats.png"
TZ=Asia/Tokyo QT_SCALE_FACTOR=2 "$stats_picture" "$top/docs/stats@2x.png"
echo "wrote $top/docs/stats.png and $top/docs/stats@2x.png"
