#!/usr/bin/env bash
# Installs the Debian packages that a given use of the project needs, skipping those already present.
#   scripts/deps.sh run    what building and opening the window needs
#   scripts/deps.sh test   that, plus what every test, the fuzzer and the benchmarks need
set -euo pipefail

run_packages=(
    cmake g++ make qt6-base-dev qt6-charts-dev libqt6opengl6-dev libicu-dev libxxhash-dev fonts-ipafont-gothic qt6-wayland
    qt6-translations-l10n
)
test_packages=(
    "${run_packages[@]}"
    clang libclang-rt-14-dev libbenchmark-dev clang-format
    xvfb xdotool x11-utils x11-xserver-utils imagemagick openbox wmctrl weston
    dbus at-spi2-core python3-pyatspi
    desktop-file-utils appstream dpkg-dev file lintian
)

case "${1:-}" in
run) wanted=("${run_packages[@]}") ;;
test) wanted=("${test_packages[@]}") ;;
*) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "These packages are missing: ${missing[*]}" >&2
    echo "Install them as root (apt-get install --no-install-recommends ...) and run this again." >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# An install cut short earlier (a machine stopped mid-way) leaves packages half configured, and
# apt-get refuses to do anything until they are finished; those count as missing above.
if [ -n "$(dpkg --audit)" ]; then
    dpkg --configure -a
fi
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
