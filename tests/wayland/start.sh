#!/usr/bin/env bash
# The program on Wayland: started under a headless weston compositor with Qt's Wayland platform, its
# window is mapped (the compositor asked for its first configuration and got a drawn buffer), and a
# stop signal ends it with status 0, leaving Data.ini, which the run did not change, as it was. Headless weston has no input devices, so
# the tests of input stay on X.
#   start.sh <tessaron> <assets>
set -euo pipefail
program=$1
assets=$2

source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=tessaron-test
weston --backend=headless-backend.so --use-pixman --socket="$socket" --idle-time=0 \
    >"$work/weston.log" 2>&1 &
pids+=($!)
wait_until 10 test -S "$XDG_RUNTIME_DIR/$socket" || fail "weston did not start: $(cat "$work/weston.log")"

blank_data_folder
inode_before=$(stat -c %i "$data")
# No X display to fall back to: the window is on Wayland or nowhere. WAYLAND_DEBUG logs the
# client's side of the protocol, which tells when the window is mapped.
(cd "$work/data" && exec env -u DISPLAY WAYLAND_DISPLAY="$socket" QT_QPA_PLATFORM=wayland \
    WAYLAND_DEBUG=client "$program") >"$work/program.out" 2>"$work/program.log" &
program_pid=$!
pids+=("$program_pid")

mapped() {
    grep -q 'xdg_toplevel@[0-9]*\.set_title("Tessaron")' "$work/program.log" \
        && grep -A1000000 'xdg_surface@[0-9]*\.ack_configure' "$work/program.log" \
            | grep -q 'wl_surface@[0-9]*\.attach(wl_buffer@'
}
wait_until 20 mapped || fail "no window was mapped: $(grep -v '^\[' "$work/program.log" | tail -20)"
echo "ok - the window titled Tessaron is mapped under weston"

wait_until 10 handles_stop_signals "$program_pid" "$program" \
    || fail "the program does not handle stop signals"
kill -TERM "$program_pid"
wait_for_end "$program_pid" 10 "the program did not end after SIGTERM"
[ "$status" = 0 ] || fail "SIGTERM ended it with status $status: $(grep -v '^\[' "$work/program.log" | tail)"
cmp -s "$assets/Data.ini" "$data" || fail "Data.ini does not hold the same records"
[ "$(stat -c %i "$data")" = "$inode_before" ] || fail "Data.ini was rewritten though nothing changed"
echo "ok - SIGTERM ended it with status 0 and Data.ini was left as it was"
