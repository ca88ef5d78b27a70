#!/usr/bin/env bash
# Kills a run at random moments of its saves, again and again for a bounded time. After every kill
# Data.ini holds one whole table, the old or the new one, never a part, and never is missing; every
# kept version too; and the next start (taking back or not what an unfinished save left, by turns)
# keeps the version not chosen, whole, and leaves nothing else stray beside it or among the versions.
#   crashloop.sh <saveloop> [seconds]
set -euo pipefail
saveloop=$1
seconds=${2:-25}

work=$(mktemp -d)
pid=""
cleanup() {
    [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$saveloop" tables "$work/a.ini" "$work/b.ini"
mkdir "$work/data"
data=$work/data/Data.ini
versions=$work/data/Data.ini.versions
cp "$work/a.ini" "$data"

whole() { cmp -s "$1" "$work/a.ini" || cmp -s "$1" "$work/b.ini"; }

kills=0 leftovers=0 offered=0
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
    "$saveloop" save "$data" >"$work/out" 2>"$work/err" &
    pid=$!
    for _ in $(seq 500); do
        grep -q saving "$work/out" && break
        kill -0 "$pid" 2>/dev/null || fail "the saving run ended: $(cat "$work/err")"
        sleep 0.002
    done
    # A save of this table takes about a millisecond here: a wait of 0 to 40 ms lands anywhere
    # in one.
    sleep "0.$(printf '%03d' $((RANDOM % 40)))"
    kill -KILL "$pid" 2>/dev/null || fail "the saving run ended by itself: $(cat "$work/err")"
    wait "$pid" 2>/dev/null || true
    pid=""
    kills=$((kills + 1))

    [ -e "$data" ] || fail "kill $kills: Data.ini is missing"
    whole "$data" || fail "kill $kills: Data.ini holds a part ($(stat -c %s "$data") bytes)"
    for version in "$versions"/*.ini; do
        [ -e "$version" ] || continue
        whole "$version" || fail "kill $kills: the version $(basename "$version") holds a part"
    done
    if compgen -G "$work/data/Data.ini.tessaron-??????" >/dev/null; then
        leftovers=$((leftovers + 1))
    fi

    answer=$([ $((kills % 2)) = 0 ] && echo yes || echo no)
    "$saveloop" start "$data" "$answer" >"$work/out" 2>"$work/err" \
        || fail "kill $kills: the next start failed: $(cat "$work/err")"
    grep -q offered "$work/out" && offered=$((offered + 1))
    whole "$data" || fail "kill $kills: after the next start Data.ini holds a part"
    # The version not chosen is kept, whole, under a name of its kind.
    for version in "$versions"/pending-* "$versions"/replaced-*; do
        [ -e "$version" ] || continue
        whole "$version" || fail "kill $kills: the kept version $(basename "$version") holds a part"
        rm "$version"
    done
    stray=$(ls -A "$work/data" | grep -v -x -e Data.ini -e Data.ini.versions || true)
    [ -z "$stray" ] || fail "kill $kills: left beside Data.ini after the next start: $stray"
    # The records as each run opened them, and nothing that a keeping cut off left.
    stray=$(ls -A "$versions" 2>/dev/null | grep -v -E '^opened-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.ini$' || true)
    [ -z "$stray" ] || fail "kill $kills: left among the versions after the next start: $stray"
done
[ "$kills" -ge "$seconds" ] || fail "only $kills kills in $seconds s"
echo "ok - $kills kills during saves: Data.ini always a whole table; $leftovers left an unfinished" \
    "save, $offered of them newer and whole (offered back); nothing stray after the next start"
