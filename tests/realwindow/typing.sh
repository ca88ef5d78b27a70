#!/usr/bin/env bash
# Recording one prize after another, under real X input with a window manager: what a Linux input
# method types for a code page 932 character (〜 for ～, − for －, ...) is stored as what Windows
# types; a design dragged from the palette onto the preview leaves the focus in the name entry, so
# that Enter adds the name there; and a held Enter adds it once, however long the key repeats.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

start_display
start_window_manager
blank_data_folder
design30=($(design_at 1440 3000))

# The characters get keys of their own before the program starts: xdotool would otherwise map a
# key for each as it types it, and a key pressed while the program still reads the new map is lost.
free_keys=($(xmodmap -pke | awk 'NF == 3 { print $2 }' | tail -n 7))
characters=(U301C U2212 U2014 U2016 U00A2 U00A3 U00AC)
for i in "${!characters[@]}"; do xmodmap -e "keycode ${free_keys[$i]} = ${characters[$i]}"; done

start_program "$work/data"
open_name_entry_on_design12
# The X server queues the keys, and the window handles them in order, before the drag below.
xdotool type --delay 50 'a〜b−c—d‖e¢£¬'
xdotool key Return

# Another design for the same name: dragged onto the preview, then Enter.
drag $(at "${design30[@]}") $(at "${preview[@]}")
expect_preview "$assets/30.png"
before=$(area_digest "${prize_list[@]}")
xdotool key Return
# The name is in the list before Enter is pressed again: a press that followed the release within
# the moment a key's repeat takes would be taken for the repeat, as no person presses a key again.
wait_until 5 area_changed "$before" "${prize_list[@]}" || fail "Enter added nothing to design 30"
# Enter held for two seconds, well beyond the keyboard's repeat delay.
xdotool keydown Return
sleep 2
xdotool keyup Return
close_window

typed=$(printf '"a～b－c―d∥e￠￡￢",1' | iconv -f UTF-8 -t CP932)
[ "$(prize_record 12 0 "$data")" = "$typed" ] \
    || fail "the typed name was stored as $(prize_record 12 0 "$data" | od -An -tx1)"
echo "ok - what the input method typed was stored as Windows types it"
[ "$(prize_record 30 0 "$data")" = "$typed" ] \
    || fail "Enter after dropping design 30 on the preview added nothing there"
echo "ok - a design dropped on the preview left the focus in the name entry"
[ "$(prize_record 30 1 "$data")" = "$typed" ] && [ "$(prize_record 30 2 "$data")" = '"",0' ] \
    || fail "a held Enter added $(grep -a -c "^\"a" "$data") names in all"
echo "ok - a held Enter added the name once"
