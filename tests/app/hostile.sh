#!/usr/bin/env bash
# Hostile and damaged prize files, for the program as a whole on the offscreen platform: each is
# refused at start with a message that says what is wrong, the program ends with a status that is
# not 0, and the file (or link, or FIFO) is as it was, with nothing made or left beside it. A stop
# signal ends the program at each moment of a start that waits for the user, with the same result.
#
# The limits only catch a hang or memory without bound, far from what a start takes.
#   hostile.sh <tessaron> <prize file fixtures>
set -euo pipefail
program=$(realpath "$1")
fixtures=$(realpath "$2")
export QT_QPA_PLATFORM=offscreen
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

message_seconds=20
peak_limit_kib=$((100 * 1024))
golden=$fixtures/golden.ini

# Everything in folder $1, each entry by kind, inode, size, blocks, modification and status change
# times, where a link leads, and the hash of a regular file's bytes (up to a size that a sparse file
# of gigabytes is spared).
snapshot() {
    local entry
    for entry in "$1"/* "$1"/.[!.]*; do
        [ -e "$entry" ] || [ -L "$entry" ] || continue
        stat -c '%n %F %i %s %b %y %z' "$entry"
        if [ -L "$entry" ]; then
            readlink "$entry"
        elif [ -f "$entry" ] && [ "$(stat -c %s "$entry")" -le $((300 * 1024 * 1024)) ]; then
            sha256sum <"$entry"
        fi
    done
}

# Starts the program in the data folder; sets $pid.
start() {
    : >"$work/stderr"
    (cd "$work/data" && exec "$program") 2>"$work/stderr" &
    pid=$!
    pids+=("$pid")
}

said() { grep -qF -- "$1" "$work/stderr"; }

# Waits until the program has said $1 on its error output, which it does as its box opens. A program
# that ends first, or says nothing within the limit, fails the case named $2.
wait_for_message() {
    local deadline=$((SECONDS + message_seconds))
    until said "$1"; do
        if not_running "$pid"; then
            wait_for_end "$pid" 1
            fail "$2: ended with status $status before saying '$1': $(cat "$work/stderr")"
        fi
        [ "$SECONDS" -lt "$deadline" ] \
            || fail "$2: nothing with '$1' within $message_seconds s: $(cat "$work/stderr")"
        sleep 0.05
    done
}

# The most memory the program has held so far, in KiB.
peak_kib() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

# Ends the program, which waits in a box, by signal $1; it must end with status 1.
stop_waiting() {
    kill -"$1" "$pid"
    wait_for_end "$pid" 10 "$2: did not end after SIG$1"
    [ "$status" = 1 ] || fail "$2: SIG$1 ended it with status $status: $(cat "$work/stderr")"
}

fresh_folder() {
    rm -rf "$work/data"
    mkdir "$work/data"
}

# The golden file with line $1 replaced by $2 (given without its line end). Its names are Shift_JIS,
# which sed takes byte by byte only in the C locale.
golden_with_line() {
    LC_ALL=C sed "$1s/.*/$2\r/" "$golden" >Data.ini
}

make_socket() {
    python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$1"
}

name_of_characters() {
    { printf '"' && head -c "$1" /dev/zero | tr '\0' x && printf '",1\r\n'; } >Data.ini
}

blank_line_after() {
    LC_ALL=C sed "$1a\\\r" "$golden" >Data.ini
}

with_backup() {
    cp "$golden" Data.ini.bak
    touch -d '2026-01-02 03:04' Data.ini.bak
    "$@"
}

with_kept_version() {
    cp "$golden" Data.ini.changed-20260102-030400
    touch -d '2026-01-02 03:04' Data.ini.changed-20260102-030400
    "$@"
}

# One case: made in an empty data folder by the command after $3, the program says $2 as its box
# opens, and signal $1 ends it there. It must end with status 1, having held less than the memory
# limit, and leave the folder as it was.
stopped_in_box() { # signal name words command [arguments]
    local signal=$1 name=$2 words=$3
    shift 3
    fresh_folder
    (cd "$work/data" && "$@") || fail "$name: could not be made"
    local before peak
    before=$(snapshot "$work/data")
    start
    wait_for_message "$words" "$name"
    peak=$(peak_kib "$pid")
    stop_waiting "$signal" "$name"
    [ "$peak" -lt "$peak_limit_kib" ] || fail "$name, SIG$signal: the program held $peak KiB"
    [ "$(snapshot "$work/data")" = "$before" ] \
        || fail "$name, SIG$signal: the folder changed: $(ls -lA "$work/data")"
    echo "ok - $name: says '$words'; SIG$signal ends it with status 1," \
        "$((peak / 1024)) MiB at most, the files as they were"
}

# One case of the table: refused with a message holding $2, then ended by SIGTERM.
refused() { stopped_in_box TERM "$@"; }


refused "FIFO" "通常のファイルではなく名前付きパイプ（FIFO）です" mkfifo Data.ini
refused "link to a FIFO" "を指すシンボリックリンクで、通常のファイルではなく名前付きパイプ" \
    eval 'mkfifo pipe && ln -s pipe Data.ini'
refused "link to /dev/zero" "/dev/zero を指すシンボリックリンクで、通常のファイルではなくデバイスです" \
    ln -s /dev/zero Data.ini
refused "folder" "通常のファイルではなくフォルダーです" mkdir Data.ini
refused "link to a folder" "通常のファイルではなくフォルダーです" \
    eval 'mkdir folder && ln -s folder Data.ini'
refused "socket" "通常のファイルではなくソケットです" make_socket Data.ini
refused "symbolic link loop" "シンボリックリンクが循環していて" \
    eval 'ln -s other.ini Data.ini && ln -s Data.ini other.ini'
refused "sparse file of 1 GiB" \
    "ファイルが大きすぎます（1,073,741,824 バイト。85,992,416 バイトまでです）" \
    truncate -s 1G Data.ini
refused "sparse file of 5 GiB" "ファイルが大きすぎます（5,368,709,120 バイト" truncate -s 5G Data.ini
refused "a name of 200 million characters" "ファイルが大きすぎます（200,000,006 バイト" \
    name_of_characters 200000000
refused "one blank line" "Data.ini の 11 行目（記録 11）: 景品名の欄が空です。空行か" \
    blank_line_after 10
refused "line ends CR CR LF" "Data.ini の 2 行目（記録 2）: 景品名の欄が空です" \
    eval "LC_ALL=C sed 's/\r\$/\r\r/' '$golden' >Data.ini"
refused "UTF-16 with a byte order mark" "UTF-16 のバイト順マーク" \
    eval "iconv -f CP932 -t UTF-16 '$golden' >Data.ini"
refused "UTF-16 without a byte order mark" "Data.ini の 1 行目（記録 1）: NUL バイト（00）があります" \
    eval "iconv -f CP932 -t UTF-16LE '$golden' >Data.ini"
refused "text after a closing quote" "Data.ini の 5 行目（記録 5）: 景品名を閉じる引用符" \
    golden_with_line 5 '"a"b",3 pieces'
refused "a double quote in a count" "Data.ini の 3 行目（記録 3）: 獲得数の欄に引用符" \
    golden_with_line 3 '"a","7"'
refused "a count of 256" "Data.ini の 12 行目（記録 12）: 獲得数 256 が 0～255 の範囲にありません" \
    golden_with_line 12 '"a",256'
refused "a file cut short" "ファイルが終わっています（記録は 1312 件必要です）" \
    eval "head -c 4000 '$golden' >Data.ini"
refused "a blank line, with a backup" \
    "ファイルを直すか、$work/data/Data.ini.bak（2026/01/02 03:04 の状態）を Data.ini に戻せば開けます" \
    with_backup blank_line_after 10
refused "a FIFO, with a kept version" \
    "$work/data/Data.ini.changed-20260102-030400（2026/01/02 03:04 の状態）を Data.ini に戻せば開けます" \
    with_kept_version mkfifo Data.ini

# A FIFO at the lock's name is no lock file: it is never opened (an open would wait for a writer),
# the window opens without a lock file and says so, and the FIFO is left as it was.
fresh_folder
cp "$golden" "$work/data/Data.ini"
mkfifo "$work/data/Data.ini.lock"
fifo=$(stat -c '%F %i %y' "$work/data/Data.ini.lock")
start
wait_for_message "Data.ini.lock がロックファイルではないので、使わずに開きました" "a FIFO at the lock's name"
kill -TERM "$pid"
wait_for_end "$pid" 10 "a FIFO at the lock's name: the program did not end"
[ "$status" = 0 ] || fail "a FIFO at the lock's name: ended with status $status"
[ "$(stat -c '%F %i %y' "$work/data/Data.ini.lock")" = "$fifo" ] \
    || fail "a FIFO at the lock's name: it changed"
cmp -s "$golden" "$work/data/Data.ini" || fail "a FIFO at the lock's name: Data.ini changed"
echo "ok - a FIFO at the lock's name: opened without it, said so, the FIFO as it was"

# A stop signal at each moment of a start that waits for an answer ends the program with status 1
# and leaves the files as they were: the refusal before the window opens and over it, the choice
# to open an earlier version of a damaged file or to make a missing one, the copy that finds the
# file open in another, the question whether to take back an unfinished save.
refusal_before_the_window() { mkfifo Data.ini; }
refusal_over_the_window() { golden_with_line 12 '"a",256'; }
damaged_with_a_version() {
    mkdir Data.ini.versions
    cp "$golden" Data.ini.versions/opened-20260102-030400.ini
    golden_with_line 12 '"a",256'
}
no_file() { :; }
# A save's new file, never swapped in, newer than Data.ini: named as the program names it.
unfinished_save() {
    golden_with_line 12 '"unfinished",1'
    mv Data.ini unfinished.ini
    cp "$golden" Data.ini
    local name
    name=$(unfinished_save_name unfinished.ini Data.ini)
    mv unfinished.ini "$name"
    touch -d '+10 seconds' "$name"
}

for signal in TERM INT HUP; do
    stopped_in_box "$signal" "the refusal box before the window" "名前付きパイプ" refusal_before_the_window
    stopped_in_box "$signal" "the refusal box over the window" "獲得数 256" refusal_over_the_window
    stopped_in_box "$signal" "the choice of an earlier version" "「前の版で開く」を選ぶと" \
        damaged_with_a_version
    stopped_in_box "$signal" "the choice of a new file" "「新しく作る」を選ぶと" no_file
    stopped_in_box "$signal" "the question about an unfinished save" "保存しきらないうちに" unfinished_save

    fresh_folder
    cp "$golden" "$work/data/Data.ini"
    start
    first=$pid
    wait_until 10 test -e "$work/data/Data.ini.lock" || fail "the first copy took no lock"
    before=$(snapshot "$work/data")
    start
    wait_for_message "すでにほかの Tessaron（プロセス番号 $first）が開いています" "a second copy"
    stop_waiting "$signal" "the one-writer box"
    kill -0 "$first" 2>/dev/null || fail "SIG$signal to the second copy ended the first"
    [ "$(snapshot "$work/data")" = "$before" ] \
        || fail "the one-writer box, SIG$signal: the folder changed: $(ls -lA "$work/data")"
    pid=$first
    kill -TERM "$pid"
    wait_for_end "$pid" 10 "the first copy did not end"
    [ "$status" = 0 ] || fail "the first copy ended with status $status"
    echo "ok - SIG$signal while the one-writer box is open: status 1, the file as it was"
done

# Before the program handles stop signals they take their default action: it ends all the same.
fresh_folder
(cd "$work/data" && refusal_over_the_window)
before=$(snapshot "$work/data")
start
wait_until 5 runs_program "$pid" "$program" || fail "the program did not start"
kill -TERM "$pid"
wait_for_end "$pid" 10 "the program did not end after an early SIGTERM"
[ "$status" != 0 ] || fail "an early SIGTERM ended the program with status 0"
[ "$(snapshot "$work/data")" = "$before" ] || fail "an early SIGTERM: the folder changed"
echo "ok - SIGTERM as the program starts: status $status, the file as it was"
