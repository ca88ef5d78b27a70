#!/usr/bin/env bash
# A damaged Data.ini with an earlier version kept, under real X input with a window manager: the
# start asks over the window, naming the folder of versions in full, and Enter takes the default,
# 「前の版で開く」: the damaged file is kept as a version byte for byte, the earlier version is
# Data.ini at once, and the window shows its records.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

# Waits until the active window belongs to the program; prints its id.
active_window() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool getactivewindow 2>/dev/null || true)
        if [ -n "$id" ] && [ "$(xdotool getwindowpid "$id" 2>/dev/null || true)" = "$program_pid" ]
        then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

start_display
start_window_manager
blank_data_folder
versions=$work/data/Data.ini.versions
mkdir "$versions"
cp "$data" "$versions/opened-20261212-100000.ini"
put_prize_record 12 0 "Earlier" 4 "$versions/opened-20261212-100000.ini"
# A blank line after the tenth record: the file no longer reads.
perl -i -pe 'print "\r\n" if $. == 11' "$data"
cp "$data" "$work/damaged.ini"

(cd "$work/data" && exec env -u QT_QPA_PLATFORM "$program") >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
question=$(active_window) || fail "no question about the damaged file: $(cat "$work/program.log")"
grep -q "「前の版で開く」を選ぶと" "$work/program.log" || fail "the question offers no earlier version"
grep -qF "$versions" "$work/program.log" \
    || fail "the question does not name the folder of versions in full: $(cat "$work/program.log")"
xdotool key Return

# The main window, active once the question is gone.
window=""
for _ in $(seq 50); do
    window=$(active_window) || true
    [ -n "$window" ] && [ "$window" != "$question" ] && break
    sleep 0.1
done
[ -n "$window" ] && [ "$window" != "$question" ] || fail "the window did not go on after Enter"
cmp -s "$versions/opened-20261212-100000.ini" "$data" \
    || fail "Data.ini is not the earlier version: $(prize_record 12 0 "$data")"
damaged=("$versions"/damaged-*.ini)
[ ${#damaged[@]} = 1 ] && cmp -s "$work/damaged.ini" "${damaged[0]}" \
    || fail "the damaged file is not kept as it was: $(ls "$versions")"
echo "ok - Enter opens the earlier version: Data.ini at once, the damaged file kept as a version"

info=$(xwininfo -id "$window")
origin_x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
origin_y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
# The list's first row, where a white name shows on the green.
first_row=($((frame_x + 1200 / 15 + 2)) $((frame_y + 240 / 15 + 2)) 100 11)
drag $(at "${design12[@]}") $(at "${preview[@]}")
one_entry() { [ "$(white_pixels "${first_row[@]}")" -gt 20 ]; }
wait_until 5 one_entry || fail "design 12 does not show the earlier version's prize"
echo "ok - the window shows the earlier version's records"

close_window
cmp -s "$versions/opened-20261212-100000.ini" "$data" || fail "closing changed Data.ini"
echo "ok - closed with status 0, Data.ini as the earlier version left it"
