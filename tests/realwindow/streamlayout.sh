#!/usr/bin/env bash
# A Data.ini laid out as a stream of fields, under real X input: three records a line, one record
# over two lines, blanks before fields, and a name that holds a double quote alone on its line as
# the earlier program wrote it. The window shows each design's prizes where they belong, and a
# prize added saves every record back in its place, one a line.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_display
start_window_manager
blank_data_folder
put_prize_record 12 0 "Ruby sword" 3 "$data"
put_prize_record 12 1 "Shield" 1 "$data"
put_prize_record 13 0 "Axe" 2 "$data"
put_prize_record 14 0 '12"インチ' 5 "$data"
cp "$data" "$work/canonical.ini"
# Three records a line (but the one whose name holds a quote), blanks before some fields, and
# record 1 over two lines.
perl -0 -i -pe '
    my @records = split /\r\n/;
    my ($text, $on_line) = ("", 0);
    for my $record (@records) {
        if ($record =~ /^"[^"]*"[^,]/) { $text .= "\r\n" if $on_line; $text .= "$record\r\n"; $on_line = 0; next; }
        $text .= ($on_line ? ", " : "") . $record;
        if (++$on_line == 3) { $text .= "\r\n"; $on_line = 0; }
    }
    $text .= "\r\n" if $on_line;
    $text =~ s/^("[^"]*"),(\d+)/$1\n$2/;
    $_ = $text;
' "$data"
[ "$(wc -l <"$data")" -lt 600 ] || fail "the layout has one record a line"

second_row=($((frame_x + 1200 / 15 + 2)) $((frame_y + 240 / 15 + 15)) 100 11)
third_row=($((frame_x + 1200 / 15 + 2)) $((frame_y + 240 / 15 + 28)) 100 11)
rows_shown() { # first-empty-row
    [ "$(white_pixels "${second_row[@]}")" -gt 20 ] && [ "$(white_pixels "${third_row[@]}")" = "$1" ]
}

start_program "$work/data"
drag $(at "${design12[@]}") $(at "${preview[@]}")
expect_preview "$assets/12.png"
wait_until 5 rows_shown 0 || fail "design 12 does not show its two prizes alone"
echo "ok - design 12 shows its two prizes, read from a line of three records"

before=$(area_digest "${entry[@]}")
click $(at "${new_prize[@]}")
wait_until 5 area_changed "$before" "${entry[@]}" || fail "the new-prize button did not open the entry"
xdotool key ctrl+a
xdotool type --delay 30 'Gem'
xdotool key Return
close_window

expected=$work/expected.ini
cp "$work/canonical.ini" "$expected"
put_prize_record 12 2 "Gem" 1 "$expected"
cmp -s "$data" "$expected" || fail "the saved file differs: $(diff <(tr -d '\r' <"$expected") <(tr -d '\r' <"$data") | head -5)"
echo "ok - the prize added was saved with every record in its place, one a line"
