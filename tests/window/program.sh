#!/usr/bin/env bash
# The program as a whole, on the offscreen platform: it reads Data.ini from the folder it runs in,
# writes it back when it is told to stop, and never touches a file it could not read.
#   program.sh <tessaron> <prize file fixtures> <assets>
set -euo pipefail
program=$1
fixtures=$2
assets=$3
export QT_QPA_PLATFORM=offscreen
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

chmod 755 "$work"
# A copy of the program that any user may run, for the test that runs it as another user.
install -m 755 "$program" "$work/tessaron"

# Starts the program in folder $1 (as user $2, if given) and waits until it handles stop signals.
start() {
    local folder=$1 user=${2:-}
    if [ -n "$user" ]; then
        (cd "$folder" && exec setpriv --reuid="$user" --regid="$user" --clear-groups \
            env HOME="$folder" XDG_RUNTIME_DIR= "$work/tessaron") 2>"$work/stderr" &
    else
        (cd "$folder" && exec "$work/tessaron") 2>"$work/stderr" &
    fi
    pid=$!
    pids+=("$pid")
    wait_until 5 handles_stop_signals "$pid" "$work/tessaron" \
        || fail "the program did not get ready: $(cat "$work/stderr")"
}

# Sends signal $1 and waits for the program to end; sets $status.
stop() {
    kill -"$1" "$pid"
    wait_for_end "$pid" 10 "the program did not end after SIG$1"
}

# A message on the error output that names what it must; it may still be on its way.
expect_message() {
    wait_until 5 grep -q -- "$1" "$work/stderr" \
        || fail "no message with '$1'; the program said: $(cat "$work/stderr")"
}

fresh_folder() {
    rm -rf "$work/data"
    mkdir "$work/data"
    [ $# -eq 0 ] || cp "$1" "$work/data/Data.ini"
}

golden=$fixtures/golden.ini
# The same table with LF line ends, as an editor on another system may leave it.
tr -d '\r' <"$golden" >"$work/golden-lf.ini"

for signal in TERM INT HUP; do
    fresh_folder "$work/golden-lf.ini"
    start "$work/data"
    stop "$signal"
    [ "$status" = 0 ] || fail "SIG$signal: exit status $status; $(cat "$work/stderr")"
    cmp -s "$golden" "$work/data/Data.ini" \
        || fail "SIG$signal: Data.ini was not rewritten with the same table"
    echo "ok - SIG$signal closes the window and rewrites Data.ini with the same table"
done

fresh_folder "$golden"
before=$(stat -c %i "$work/data/Data.ini")
start "$work/data"
stop TERM
cmp -s "$golden" "$work/data/Data.ini" || fail "a golden Data.ini did not come back byte for byte"
[ "$(stat -c %i "$work/data/Data.ini")" != "$before" ] || fail "Data.ini was not written anew"
[ "$(ls "$work/data")" = Data.ini ] || fail "left behind: $(ls "$work/data")"
echo "ok - a golden Data.ini is written anew, byte for byte, with nothing left beside it"

fresh_folder
start "$work/data"
expect_message Data.ini
stop TERM
[ "$status" != 0 ] || fail "a start without Data.ini ended with status 0"
[ ! -e "$work/data/Data.ini" ] || fail "a start without Data.ini created one"
echo "ok - without Data.ini the program says so, ends with status $status and creates none"

printf '"",256\r\n' >"$work/bad.ini"
fresh_folder "$work/bad.ini"
start "$work/data"
expect_message 256
stop TERM
[ "$status" != 0 ] || fail "a count of 256 ended with status 0"
cmp -s "$work/bad.ini" "$work/data/Data.ini" || fail "a Data.ini that could not be read was changed"
echo "ok - a count out of range is reported and the file is left as it was"

# A folder the program may read but not write. Root writes anywhere, so as root the program runs
# as the unprivileged user nobody.
fresh_folder "$golden"
chmod 644 "$work/data/Data.ini"
chmod 555 "$work/data"
user=""
[ "$(id -u)" = 0 ] && user=$(id -u nobody)
start "$work/data" "$user"
stop TERM
[ "$status" != 0 ] || fail "a failed save ended with status 0"
expect_message Data.ini
cmp -s "$golden" "$work/data/Data.ini" || fail "a failed save changed Data.ini"
[ "$(ls "$work/data")" = Data.ini ] || fail "a failed save left behind: $(ls "$work/data")"
chmod 755 "$work/data"
echo "ok - a read-only folder: the failure is reported at close and Data.ini is intact"

# The same folder with a Data.ini the program may write: it is written over in place, with no
# backup, lock or other file made beside it, and the program says so when it starts.
fresh_folder "$work/golden-lf.ini"
chmod 666 "$work/data/Data.ini"
chmod 555 "$work/data"
before=$(stat -c %i "$work/data/Data.ini")
start "$work/data" "$user"
stop TERM
[ "$status" = 0 ] || fail "a save in place ended with status $status; $(cat "$work/stderr")"
expect_message "じかに書き換えます"
cmp -s "$golden" "$work/data/Data.ini" || fail "Data.ini was not written in place"
[ "$(stat -c %i "$work/data/Data.ini")" = "$before" ] || fail "Data.ini was replaced, not written over"
[ "$(ls -A "$work/data")" = Data.ini ] || fail "a save in place left beside it: $(ls -A "$work/data")"
chmod 755 "$work/data"
echo "ok - a read-only folder with a writable Data.ini: saved in place, said at start, nothing beside it"
