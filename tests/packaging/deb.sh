#!/usr/bin/env bash
# The Debian package on this machine: built with cpack, installed with dpkg, started the way the
# desktop starts it (its entry's command, in the home folder of a fresh user) on a private Xvfb
# display, started again over records of an earlier start, then removed without leftovers.
# It installs into this machine's /usr, so it runs only as root, and never over an installed Tessaron.
set -euo pipefail
build=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

readonly skip=77
readonly package=tessaron
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: installing the package with dpkg needs root"
    exit "$skip"
fi
installed_state() { dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true; }
state=$(installed_state)
if [ -n "$state" ] && [ "$state" != not-installed ]; then
    fail "a $package package is already on this machine ($state): this test installs and removes" \
        "its own, so remove that one first (dpkg -r $package) if it may go"
fi

# The package is removed however the test ends, once the programs it started are stopped.
we_installed=false
finish_test() {
    local state
    state=$(installed_state)
    if $we_installed && [ -n "$state" ] && [ "$state" != not-installed ]; then
        dpkg -r "$package" >/dev/null 2>&1 || echo "could not remove $package: run dpkg -r $package" >&2
    fi
}

# The package.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
    || fail "cpack failed: $(cat "$work/cpack.log")"
debs=("$work"/package/"$package"_*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no $package .deb: $(cat "$work/cpack.log")"
deb=${debs[0]}
depends=$(dpkg-deb -f "$deb" Depends)
depends_on() { [[ ", $depends," == *", $1 "* || ", $depends," == *", $1,"* ]]; }
for runtime in fonts-ipafont-gothic qt6-translations-l10n qt6-wayland; do
    depends_on "$runtime" || fail "the package does not depend on $runtime: Depends: $depends"
done
# Debian's own checks of a package: not one error or warning.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 \
    || fail "lintian: $(grep -E '^[EW]:' "$work/lintian.log" || cat "$work/lintian.log")"
echo "ok - lintian finds no error and no warning"

dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { we_installed=true; fail "dpkg -i failed: $(cat "$work/dpkg.log")"; }
we_installed=true
# Every library the program links directly (Qt Widgets, ICU, the C++ runtime ...) comes from a
# package that the package depends on.
program=/usr/games/tessaron
while read -r library arrow path _; do
    # The dynamic loader stands alone: "/lib64/ld-linux-x86-64.so.2 (0x...)".
    [ "$arrow" = "=>" ] || path=$library
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "$(readlink -f "$path")") || fail "no package owns $path"
    owner=${owner%%:*}
    depends_on "$owner" || fail "$program needs $library from $owner, but Depends: $depends"
done < <(ldd "$program" | grep -F -f <(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'))
echo "ok - $(basename "$deb") installed; it depends on $depends"
mapfile -t installed_paths < <(dpkg -L "$package")
entry=$(printf '%s\n' "${installed_paths[@]}" | grep '^/usr/share/applications/.*\.desktop$') \
    || fail "the package installs no desktop entry"
command=$(sed -n 's/^Exec=//p' "$entry")
echo "ok - its desktop entry runs '$command'"
# The manual pages, the Japanese one where man finds it for a Japanese reader.
for page in /usr/share/man/man6/tessaron.6.gz /usr/share/man/ja/man6/tessaron.6.gz; do
    printf '%s\n' "${installed_paths[@]}" | grep -qxF "$page" || fail "the package does not install $page"
done
echo "ok - it installs tessaron(6) in English and in Japanese"

start_display

home=$work/home
mkdir -m 700 "$home" "$work/runtime"
data=$home/.local/share/tessaron/Data.ini

# Starts the entry's command as the desktop does: in the home folder, with a user's plain environment
# (no XDG_DATA_HOME, no platform choice), and waits for the window.
start_from_desktop() {
    # shellcheck disable=SC2086 # the entry's command is split into words, as the desktop splits it
    (cd "$home" && exec env -i HOME="$home" PATH=/usr/bin:/bin:/usr/games DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$work/runtime" $command) >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    timeout 20 xdotool search --sync --onlyvisible --name '^Tessaron$' >/dev/null \
        || fail "the window did not appear: $(cat "$work/program.log")"
}

stop_program() {
    kill "$program_pid"
    wait_for_end "$program_pid" 10 "the program did not end on SIGTERM"
}

start_from_desktop
[ -f "$data" ] || fail "no Data.ini in $(dirname "$data")"
cmp "$assets/Data.ini" "$data" || fail "$data is not the blank Data.ini"
[ ! -e "$home/Data.ini" ] || fail "a Data.ini was placed in the home folder itself"
stop_program
echo "ok - the first start placed a blank Data.ini in ~/.local/share/tessaron"

write_earlier_records "$assets/Data.ini" "$work/earlier.ini"
cp "$work/earlier.ini" "$data"
start_from_desktop
cmp "$work/earlier.ini" "$data" || fail "the records of the earlier start were replaced"
stop_program
echo "ok - a second start kept the records of the first"

dpkg -r "$package" >"$work/dpkg.log" 2>&1 || fail "dpkg -r failed: $(cat "$work/dpkg.log")"
state=$(installed_state)
[ -z "$state" ] || [ "$state" = not-installed ] || fail "after dpkg -r the package is still $state"
# Files and the package's own folders go; shared folders such as /usr/share/icons stay.
for path in "${installed_paths[@]}"; do
    if [ ! -d "$path" ] || [[ "$path" == *tessaron* ]]; then
        if [ -e "$path" ] || [ -L "$path" ]; then fail "$path is left after dpkg -r"; fi
    fi
done
echo "ok - dpkg -r left none of the package's files and folders"
