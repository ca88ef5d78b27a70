#!/usr/bin/env bash
# The log of gains of a program killed with SIGKILL while the user counts, under real X input: a
# prize added and counted 20 times, which Data.ini shows saved; then 30 more clicks on the count's
# up arrow for a second and a half, and the kill right after the last. The log holds every change
# made more than a second before the kill, in order and whole, then those of the last moments it
# had written, none missing between them; what the kill cut off is at most a torn last line.
#   killed.sh <tessaron> <assets> <gainlogdump>
set -euo pipefail
program=$1
assets=$2
dump=$3
source "$(dirname "${BASH_SOURCE[0]}")/../realwindow/xsession.sh"

start_display
start_window_manager
blank_data_folder

# In the prize data frame: the list's first row, where a white name shows on the green.
first_row=($((frame_x + 1200 / 15 + 2)) $((frame_y + 240 / 15 + 2)) 100 14)
list_shows_a_name() { [ "$(white_pixels "${first_row[@]}")" -gt 20 ]; }
saved_count() { [ "$(prize_record 12 0 "$data")" = "\"Ruby\",$1" ]; }

start_program "$work/data"
open_name_entry_on_design12
xdotool type "Ruby"
xdotool key Return
wait_until 5 list_shows_a_name || fail "the new prize does not show in the list"

xdotool mousemove $(at "${up_arrow[@]}")
xdotool click --repeat 20 --delay 40 1
wait_until 10 saved_count 21 || fail "Data.ini does not hold the 20 counts: $(prize_record 12 0 "$data")"
xdotool click --repeat 30 --delay 50 1
kill -KILL "$program_pid"
wait_for_end "$program_pid" 10 "the program did not end after SIGKILL"

shopt -s nullglob
logs=("$XDG_STATE_HOME"/tessaron/gains-*)
[ ${#logs[@]} = 1 ] || fail "expected one log of gains, found: ${logs[*]:-none}"
"$dump" "${logs[0]}" >"$work/entries" || fail "the killed program's log does not read"
{
    echo "added 4 0 1 Ruby"
    for count in $(seq 1 20); do echo "counted 4 $count $((count + 1)) Ruby"; done
} >"$work/first"
head -n 21 "$work/entries" | cmp -s - "$work/first" \
    || fail "the log lacks changes made before the last second: $(head -n 21 "$work/entries")"
echo "ok - the log holds every change made more than a second before SIGKILL"

last=21
while read -r line; do
    [ "$line" = "counted 4 $last $((last + 1)) Ruby" ] || fail "after count $last the log holds: $line"
    last=$((last + 1))
done < <(tail -n +22 "$work/entries")
echo "ok - the changes of the last moments follow, none missing between them ($((last - 21)) of 30)"
