# shellcheck shell=bash
# Shared by the packaging tests, beside what every test that runs programs shares: the work folder,
# the processes started, failing and waiting.
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

# Writes to $2 a valid prize file with a name in its first record ("ケーキ" in code page 932, won 3
# times) and the records of the blank file $1 after it: records of an earlier start that must be kept.
write_earlier_records() {
    {
        printf '"\x83\x50\x81\x5b\x83\x4c",3\r\n'
        tail -c +7 "$1"
    } >"$2"
}

# Installs the build in folder $1 under the prefix $2, as cmake --install lays it out.
install_under() {
    cmake --install "$1" --prefix "$2" >"$2.install.log" 2>&1 \
        || fail "cmake --install failed: $(cat "$2.install.log")"
}
