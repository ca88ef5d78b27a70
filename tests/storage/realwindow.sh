#!/usr/bin/env bash
# The records under real X input, with a window manager: nothing is lost when the program is
# killed or its X server goes away two seconds after an edit; another program's prize, renamed
# over the file while the window is open, is merged into the window's records, so that the
# window's next edit keeps it, and a kill a second after the merge loses neither; a second copy on the same folder
# says which process has the file, brings that window to the front (covered or minimised) and
# ends without touching the file; an unfinished save is offered back before the window opens.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/../realwindow/xsession.sh"

add_prize() {
    drag $(at "${design12[@]}") $(at "${preview[@]}")
    click $(at "${new_prize[@]}")
    sleep 0.3
    xdotool type --delay 30 "$1"
    xdotool key Return
}

# Waits until the active window belongs to process $1; prints its id.
active_window_of() {
    local id
    for _ in $(seq 100); do
        id=$(xdotool getactivewindow 2>/dev/null || true)
        if [ -n "$id" ] && [ "$(xdotool getwindowpid "$id" 2>/dev/null || true)" = "$1" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

start_display
xvfb=${pids[-1]}
start_window_manager
blank_data_folder
mkdir "$work/other"
cp "$assets/Data.ini" "$work/other/"

start_program "$work/data"
add_prize "Kill proof"
sleep 2
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
[ "$(prize_record 12 0 "$data")" = '"Kill proof",1' ] \
    || fail "killed 2 s after an edit, design 12 slot 0 holds $(prize_record 12 0 "$data")"
echo "ok - killed with SIGKILL 2 s after an edit: the edit is in Data.ini"

# The killed copy's lock is taken over. Another program saves the file with a prize of its own, as
# a sync tool does, while the window is open.
start_program "$work/data"
cp "$data" "$work/outside.ini"
put_prize_record 20 0 "外で足した景品" 1 "$work/outside.ini"
mv "$work/outside.ini" "$data"
for _ in $(seq 100); do
    ls "$data.versions"/changed-*.ini >/dev/null 2>&1 && break
    sleep 0.1
done
ls "$data.versions"/changed-*.ini >/dev/null 2>&1 || fail "the other program's version was not noticed"
add_prize "After the merge"
sleep 1
kill -KILL "$program_pid"
wait "$program_pid" 2>/dev/null || true
outside_prize=$(printf '"%s",1' "$(printf '外で足した景品' | iconv -f UTF-8 -t CP932)")
[ "$(prize_record 20 0 "$data")" = "$outside_prize" ] \
    || fail "the other program's prize is gone: design 20 slot 0 holds $(prize_record 20 0 "$data")"
[ "$(prize_record 12 1 "$data")" = '"After the merge",1' ] \
    || fail "killed 1 s after an edit, design 12 slot 1 holds $(prize_record 12 1 "$data")"
[ "$(prize_record 12 0 "$data")" = '"Kill proof",1' ] \
    || fail "design 12 slot 0 holds $(prize_record 12 0 "$data")"
echo "ok - another program's prize is merged: the window's next edit keeps it, and a kill loses neither"

start_program "$work/data"
add_prize "X gone"
sleep 2
kill -TERM "$xvfb"
wait "$xvfb" 2>/dev/null || true
timeout 10 tail --pid="$program_pid" -f /dev/null || fail "the program outlived its X server"
wait "$program_pid" 2>/dev/null || true
[ "$(prize_record 12 2 "$data")" = '"X gone",1' ] \
    || fail "X server gone 2 s after an edit, design 12 slot 2 holds $(prize_record 12 2 "$data")"
echo "ok - X server killed 2 s after an edit: the edit is in Data.ini"

start_display
start_window_manager
start_program "$work/data"
first=$program_pid
first_window=$window
start_program "$work/other"
cover=$program_pid
active_window_of "$cover" >/dev/null || fail "the covering window did not get the focus"
cp "$data" "$work/before.ini"

# Starts a second copy on the data folder, answers its message and checks what it did.
second_copy() {
    (cd "$work/data" && exec env -u QT_QPA_PLATFORM "$program") >"$work/second.log" 2>&1 &
    local second=$!
    pids+=("$second")
    active_window_of "$second" >/dev/null || fail "the second copy showed no message"
    xdotool key Return
    local status=0
    timeout 10 tail --pid="$second" -f /dev/null || fail "the second copy did not end"
    wait "$second" || status=$?
    [ "$status" != 0 ] || fail "the second copy ended with status 0"
    grep -q "プロセス番号 $first" "$work/second.log" \
        || fail "the second copy did not name process $first: $(cat "$work/second.log")"
    [ "$(active_window_of "$first")" = "$first_window" ] \
        || fail "the open window did not come to the front"
    cmp -s "$work/before.ini" "$data" || fail "the second copy changed Data.ini"
}

second_copy
echo "ok - a second copy names process $first, brings the covered window to the front and ends"

xdotool windowminimize "$first_window"
active_window_of "$cover" >/dev/null || fail "the window did not give up the focus when minimised"
second_copy
xprop -id "$first_window" _NET_WM_STATE | grep -q _NET_WM_STATE_HIDDEN \
    && fail "the window is still minimised"
echo "ok - a second copy brings a minimised window back to the front"

# Each search finds nothing (and fails) until the window is mapped: a miss is waited out, not an
# end of the script.
visible_window_of() {
    xdotool search --all --onlyvisible --pid "$1" --name '^Tessaron$' 2>/dev/null | head -n 1 || true
}

for program_pid in "$first" "$cover"; do
    for _ in $(seq 50); do
        window=$(visible_window_of "$program_pid")
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || fail "no window of process $program_pid to close"
    close_window
done

# A save that did not finish: a whole table, newer than Data.ini, named as a save names it.
cp "$data" "$work/replaced.ini"
cp "$data" "$work/unfinished.ini"
put_prize_record 12 0 "Unfinished" 3 "$work/unfinished.ini"
unfinished="$work/data/$(unfinished_save_name "$work/unfinished.ini" "$data")"
mv "$work/unfinished.ini" "$unfinished"
touch -d '+10 seconds' "$unfinished"
(cd "$work/data" && exec env -u QT_QPA_PLATFORM "$program") >"$work/program.log" 2>&1 &
program_pid=$!
pids+=("$program_pid")
question=$(active_window_of "$program_pid") || fail "no question about the unfinished save"
geometry=$(xdotool getwindowgeometry "$question")
grep -q 'Geometry: 631x512' <<<"$geometry" && fail "the window opened before the question"
xdotool key Return
window=""
for _ in $(seq 50); do
    window=$(visible_window_of "$program_pid")
    [ -n "$window" ] && [ "$window" != "$question" ] && break
    sleep 0.1
done
[ -n "$window" ] && [ "$window" != "$question" ] || fail "the window did not open after the answer"
close_window
[ "$(prize_record 12 0 "$data")" = '"Unfinished",3' ] \
    || fail "the unfinished save was not taken back: $(prize_record 12 0 "$data")"
[ "$(ls -A "$work/data")" = "$(printf 'Data.ini\nData.ini.versions')" ] \
    || fail "left beside Data.ini: $(ls -A "$work/data")"
replaced=("$work"/data/Data.ini.versions/replaced-*.ini)
[ ${#replaced[@]} = 1 ] && cmp -s "$work/replaced.ini" "${replaced[0]}" \
    || fail "the file the unfinished save replaced is not kept: $(ls "$work/data/Data.ini.versions")"
echo "ok - an unfinished save is offered before the window opens and taken back"
