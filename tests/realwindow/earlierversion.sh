#!/usr/bin/env bash
# A damaged Data.ini with an earlier version kept, under real X input with a window manager: the
# start asks over the window, naming the folder of versions in full, and Enter takes the default,
# 「前の版で開く」: the damaged file is kept as a version byte for byte, the earlier version is
# Data.ini at once, and the window shows its records.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

# Whether window $1 is a dialog (a message box) rather than a main window.
is_dialog() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q DIALOG; }

# Whether the active window is the program's, and a dialog ($1 = dialog) or its main window
# ($1 = main); sets $active to its id.
active_is() {
    active=$(xdotool getactivewindow 2>/dev/null || true)
    [ -n "$active" ] && [ "$(xdotool getwindowpid "$active" 2>/dev/null || true)" = "$program_pid" ] \
        || return 1
    if [ "$1" = dialog ]; then is_dialog "$active"; else ! is_dialog "$active"; fi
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
wait_until 20 active_is dialog || fail "no question about the damaged file: $(cat "$work/program.log")"
question=$active
grep -q "「前の版で開く」を選ぶと" "$work/program.log" || fail "the question offers no earlier version"
grep -qF "$versions" "$work/program.log" \
    || fail "the question does not name the folder of versions in full: $(cat "$work/program.log")"
# Active is not yet focused: the key goes where the input focus is once the window has it.
xdotool windowfocus --sync "$question"
xdotool key Return

# The main window, active once the question is gone.
wait_until 20 active_is main || fail "the window did not go on after Enter"
window=$active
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
