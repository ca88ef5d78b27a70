#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo as installed: both validate without a single remark,
# and what they name (the launcher, the icons, the entry itself) is installed beside them. The
# manual pages, the Japanese tessaron(6) among them, format without a warning.
set -euo pipefail
build=$1

source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_under "$build" "$work/usr"
share=$work/usr/share

shopt -s nullglob
entries=("$share"/applications/*.desktop)
metainfos=("$share"/metainfo/*.metainfo.xml)
[ ${#entries[@]} = 1 ] || fail "expected one desktop entry, found: ${entries[*]:-none}"
[ ${#metainfos[@]} = 1 ] || fail "expected one metainfo file, found: ${metainfos[*]:-none}"
entry=${entries[0]}
metainfo=${metainfos[0]}
app_id=$(basename "$entry" .desktop)
[ "$(basename "$metainfo" .metainfo.xml)" = "$app_id" ] || fail "$(basename "$metainfo") is not named $app_id"

# desktop-file-validate exits 0 on warnings and hints, so any output counts as a failure.
remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 \
    || fail "appstreamcli validate: $(cat "$work/appstream.log")"
echo "ok - $app_id.desktop and $app_id.metainfo.xml validate"

value() { sed -n "s/^$1=//p" "$entry"; }
grep -q '^Comment\[ja\]=' "$entry" || fail "the desktop entry has no Japanese comment"
[ -x "$work/usr/games/$(value Exec)" ] || fail "Exec=$(value Exec) is not installed in games/"
[ "$(value TryExec)" = "$(value Exec)" ] || fail "TryExec=$(value TryExec) differs from Exec=$(value Exec)"
for size in 32 48 64 128 256; do
    icon=$share/icons/hicolor/${size}x$size/apps/$(value Icon).png
    [ -f "$icon" ] || fail "the ${size}x$size icon $icon is not installed"
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "$icon is not ${size}x$size"
done
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || fail "the metainfo does not launch $app_id.desktop"
echo "ok - the launcher, every icon size and the desktop entry named by the metadata are installed"

# The manual pages as installed, read as man reads them: without a warning from the formatter, and
# with a NAME line that man's index (mandb, whatis, apropos) can read. The Japanese page of
# tessaron(6) lies where man finds it for a Japanese reader and is read the same way, there and also
# outside a folder that tells man its language (as man -l reads it from the source tree): it must
# break its own lines of Japanese, which has no spaces between words.
english=$share/man/man6/tessaron.6.gz
japanese=$share/man/ja/man6/tessaron.6.gz
pages=("$share"/man/man6/*.6.gz)
[ ${#pages[@]} = 2 ] || fail "expected two manual pages, found: ${pages[*]:-none}"
[ -f "$japanese" ] || fail "the Japanese manual page is not installed as $japanese"
found=$(MANPATH=$share/man man -L ja -w tessaron 2>&1) || fail "man -L ja finds no tessaron(6): $found"
[ "$found" = "$japanese" ] || fail "man -L ja finds $found, not the Japanese page $japanese"
cp "$japanese" "$work/tessaron.ja.6.gz"
pages+=("$japanese" "$work/tessaron.ja.6.gz")
for page in "${pages[@]}"; do
    name=${page#"$share/man/"}
    name=${name#"$work/"}
    warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$name: $warnings"
    lexgrog "$page" >"$work/whatis.log" 2>&1 || fail "$name: man cannot index it: $(cat "$work/whatis.log")"
done
echo "ok - the manual pages read without a warning, and man can index them"

# The Japanese page is the English one's counterpart: the same page name and section, and as many
# sections, so that none is left out.
title() { zcat "$1" | sed -n 's/^\.TH \([^ ]*\) \([^ ]*\) .*/\1(\2)/p'; }
sections() { zcat "$1" | grep -c '^\.SH '; }
[ "$(title "$japanese")" = "$(title "$english")" ] \
    || fail "the Japanese page is titled $(title "$japanese"), the English one $(title "$english")"
[ "$(sections "$japanese")" = "$(sections "$english")" ] \
    || fail "the Japanese page has $(sections "$japanese") sections, the English one $(sections "$english")"
echo "ok - the Japanese tessaron(6) has the English page's name, section and number of sections"
