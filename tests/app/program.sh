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

# Nothing changed: the file stays as it was, its line ends and the notes after its records too.
for signal in TERM INT HUP; do
    fresh_folder "$work/golden-lf.ini"
    printf 'notes\n' >>"$work/data/Data.ini"
    cp "$work/data/Data.ini" "$work/opening.ini"
    before=$(stat -c %i:%Y "$work/data/Data.ini")
    start "$work/data"
    stop "$signal"
    [ "$status" = 0 ] || fail "SIG$signal: exit status $status; $(cat "$work/stderr")"
    cmp -s "$work/opening.ini" "$work/data/Data.ini" || fail "SIG$signal: Data.ini was changed"
    [ "$(stat -c %i:%Y "$work/data/Data.ini")" = "$before" ] || fail "SIG$signal: Data.ini was written"
    [ "$(ls "$work/data")" = Data.ini ] || fail "SIG$signal: left behind: $(ls "$work/data")"
    echo "ok - SIG$signal closes the window and leaves an unchanged Data.ini as it was"
done

# As the earlier Windows program could write it: long names, double quotes in names, NEC-selected
# characters, a gap and notes after the records. It opens and stays as it was.
{
    printf '"%s",1\r\n' "$(head -c 30000 /dev/zero | tr '\0' x)" '12"インチ' '"特大"くま' 'ab",cd' \
        | iconv -f UTF-8 -t CP932
    printf '"\xee\xe0\x8b\xb4",2\r\n"",0\r\n"after a gap",3\r\n'
    for _ in $(seq 1305); do printf '"",0\r\n'; done
    printf 'notes\r\n'
} >"$work/original.ini"
fresh_folder "$work/original.ini"
start "$work/data"
stop TERM
[ "$status" = 0 ] || fail "a file of the earlier program: exit status $status; $(cat "$work/stderr")"
cmp -s "$work/original.ini" "$work/data/Data.ini" || fail "a file of the earlier program was changed"
echo "ok - a file of the earlier program with long and quoted names opens and stays as it was"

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

# A folder the program may read but not write, nor Data.ini in it. Root writes anywhere, so as
# root the program runs as the unprivileged user nobody. It says so at start; closed without a
# change, it has nothing to save and nothing is lost.
fresh_folder "$golden"
chmod 644 "$work/data/Data.ini"
chmod 555 "$work/data"
user=""
[ "$(id -u)" = 0 ] && user=$(id -u nobody)
start "$work/data" "$user"
stop TERM
[ "$status" = 0 ] || fail "a run with nothing to save ended with status $status"
expect_message "Data.ini は保存できません"
cmp -s "$golden" "$work/data/Data.ini" || fail "Data.ini was changed"
[ "$(ls "$work/data")" = Data.ini ] || fail "left behind: $(ls "$work/data")"
chmod 755 "$work/data"
echo "ok - a read-only folder and file: said at start, and Data.ini is intact"

# The same folder with a Data.ini the program may write: saves would write over it in place, and
# the program says so when it starts; closed without a change, it leaves the file and makes no
# file beside it.
fresh_folder "$work/golden-lf.ini"
chmod 666 "$work/data/Data.ini"
chmod 555 "$work/data"
start "$work/data" "$user"
stop TERM
[ "$status" = 0 ] || fail "a run in place ended with status $status; $(cat "$work/stderr")"
expect_message "じかに書き換えます"
cmp -s "$work/golden-lf.ini" "$work/data/Data.ini" || fail "Data.ini was changed"
[ "$(ls -A "$work/data")" = Data.ini ] || fail "a run in place left beside it: $(ls -A "$work/data")"
chmod 755 "$work/data"
echo "ok - a read-only folder with a writable Data.ini: in place, said at start, nothing beside it"
