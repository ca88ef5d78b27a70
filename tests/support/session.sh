# shellcheck shell=bash
# Shared by the tests (and the start-up benchmark) that run programs: a work folder, which holds the
# programs' state folder too, the processes a test starts (stopped when it ends, however it ends: a
# stale window would swallow the input of later tests), waiting by polling for what a test expects,
# a data folder with a blank Data.ini, and a private Xvfb display.
#
# Sourced by a test. A test that must undo more at the end (remove a package it installed, say)
# defines finish_test; it runs after the processes are stopped and before the work folder goes.

work=$(mktemp -d)
pids=()
# The programs keep their boards in the user's state folder: here, one of the test's own.
export XDG_STATE_HOME=$work/state

stop_started() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    # A program that does not end on a stop signal within a few seconds is killed.
    for pid in "${pids[@]}"; do
        wait_until 5 not_running "$pid" || kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if declare -F finish_test >/dev/null; then finish_test; fi
    rm -rf "$work"
}
trap stop_started EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs a command every 50 ms until it succeeds; gives up after $1 seconds with status 1.
wait_until() { # seconds command [arguments]
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

not_running() { ! kill -0 "$1" 2>/dev/null; }

# Whether process $1 runs program $2 yet: until it does it may still be the shell's fork.
runs_program() { [ "$(readlink "/proc/$1/exe" 2>/dev/null)" -ef "$2" ]; }

# Whether process $1 runs program $2 and catches the stop signals (bit 15, SIGTERM, of SigCgt), as
# the program does once it is ready for them. The shell's fork that starts it catches them too.
handles_stop_signals() { # pid program
    local caught
    runs_program "$1" "$2" || return 1
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null || true)
    [ -n "$caught" ] && (((16#$caught >> 14) & 1))
}

# Waits up to $2 seconds for process $1, started by this test, to end, and fails with message $3
# if it does not; sets $status to its exit status. The process is no longer stopped at the end.
wait_for_end() { # pid seconds [message]
    wait_until "$2" not_running "$1" || fail "${3:-process $1 did not end within $2 seconds}"
    status=0
    wait "$1" || status=$?
    local pid left=()
    for pid in "${pids[@]}"; do [ "$pid" = "$1" ] || left+=("$pid"); done
    pids=("${left[@]}")
}

# The name under which a save leaves its new file, never swapped in, beside the prize file:
# six letters and digits from the hash of what it writes and six from what it replaces.
#   unfinished_save_name <file written> <file replaced>
unfinished_save_name() {
    python3 - "$1" "$2" <<'EOF'
import hashlib, os, sys
def part(path):
    bits = int.from_bytes(hashlib.sha256(open(path, 'rb').read()).digest()[:5], 'big') >> 5
    letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789'
    name = ''
    for _ in range(6):
        name += letters[bits % 62]
        bits //= 62
    return name
print(os.path.basename(sys.argv[2]) + '.tessaron-' + part(sys.argv[1]) + '-' + part(sys.argv[2]))
EOF
}

# Makes the folder $work/data holding the blank Data.ini of $assets; sets $data to that file.
blank_data_folder() {
    mkdir "$work/data"
    cp "$assets/Data.ini" "$work/data/"
    data=$work/data/Data.ini
}

# Starts a private Xvfb display, its screen 1024x768 unless $1 gives another size, and points
# DISPLAY at it.
start_display() { # [size]
    local displayfd number=""
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 "${1:-1024x768}x24" -nolisten tcp \
        >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    read -r -t 10 -u "$displayfd" number || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    exec {displayfd}<&-
    export DISPLAY=":$number"
}
