#!/usr/bin/env bash
# The board of the last close, under real X input with a window manager: a board laid out with the
# mouse is kept when a stop signal (SIGTERM) ends the program, in a state folder the program makes
# for the user alone; the next start shows every panel face down, Ctrl+Z brings the board back,
# Ctrl+Shift+Z turns it face down again. Each step's outcome is read off a screenshot.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_display
start_window_manager
blank_data_folder
back=$assets/back.png
sword=$assets/12.png

start_program "$work/data"
drag $(at "${design12[@]}") $(panel_at 6)
drag $(panel_at 6) $(panel_at 13)
expect_face 6 "$sword"
expect_face 13 "$sword"
kill -TERM "$program_pid"
wait_for_end "$program_pid" 10 "the program did not end after SIGTERM"
[ "$status" = 0 ] || fail "SIGTERM ended the program with status $status: $(cat "$work/program.log")"

shopt -s nullglob
boards=("$XDG_STATE_HOME"/tessaron/*)
[ ${#boards[@]} = 1 ] || fail "expected one kept board, found: ${boards[*]:-none}"
expected=$(printf '%s\n' "tessaron-board 1" "-1 -1 -1 -1 -1" "-1 12 -1 -1 -1" "-1 -1 -1 12 -1" \
    "-1 -1 -1 -1 -1")
[ "$(cat "${boards[0]}")" = "$expected" ] || fail "the kept board holds: $(cat "${boards[0]}")"
for folder in "$XDG_STATE_HOME" "$XDG_STATE_HOME/tessaron"; do
    [ "$(stat -c %a "$folder")" = 700 ] || fail "$folder is made with mode $(stat -c %a "$folder")"
done
echo "ok - SIGTERM kept the board in the state folder, which is the user's alone"

start_program "$work/data"
expect_face 6 "$back"
expect_face 13 "$back"
echo "ok - the next start shows every panel face down"

xdotool key ctrl+z
expect_face 6 "$sword"
expect_face 13 "$sword"
expect_face 0 "$back"
echo "ok - Ctrl+Z brings the board of the last close back"

xdotool key ctrl+shift+z
expect_face 6 "$back"
expect_face 13 "$back"
echo "ok - Ctrl+Shift+Z turns it face down again"
