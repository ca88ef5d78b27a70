#!/usr/bin/env bash
# Where the overview 景品一覧 opens under a window manager (openbox), opened with Ctrl+F. With
# $3 = room (a screen of 1920 x 1080): beside the main window, level with it, on its right; closed
# with Escape and opened again after the main window has moved near the screen's right edge, on its
# left. With $3 = noroom (1024 x 768, no room around the centred main window): on the screen, over
# no more of the main window than the least any place would cover, give or take a hundredth of it,
# and not over the prize data frame (景品データ), which the overview leads to. With $3 = scaletwo (a
# scale of 2 on 1280 x 1024, too small for the main window): every window on the screen, the main
# window's title bar too, and 記録の履歴 (Ctrl+H) with it. Frames are measured as the window manager
# draws them, title bar and borders included.
set -euo pipefail
program=$1
assets=$2
screen=$3
source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

# The frame of window $1 as the window manager draws it: x y width height.
frame_of() {
    local extents
    # left, right, top, bottom
    extents=($(xprop -id "$1" _NET_FRAME_EXTENTS | cut -d = -f 2 | tr -d ','))
    xwininfo -id "$1" | awk -v l="${extents[0]}" -v r="${extents[1]}" -v t="${extents[2]}" \
        -v b="${extents[3]}" '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print x - l, y - t, w + l + r, h + t + b }'
}

framed() { xprop -id "$1" _NET_FRAME_EXTENTS | grep -q =; }
not_shown() { ! xdotool search --onlyvisible --name '^景品一覧$' >/dev/null; }

# Ctrl+F in the main window; sets $main and $overview to the two frames (x y width height).
open_overview() {
    xdotool windowactivate --sync "$window"
    xdotool key ctrl+f
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name '^景品一覧$' | head -n 1) \
        || fail "Ctrl+F opened no window 景品一覧"
    wait_until 5 framed "$id" || fail "the window manager did not frame 景品一覧"
    main=($(frame_of "$window"))
    overview=($(frame_of "$id"))
    echo "the main window at ${main[*]}, the overview at ${overview[*]}"
}

# How far two ranges overlap: start length start length.
overlap() {
    local end=$(($1 + $2 < $3 + $4 ? $1 + $2 : $3 + $4)) start=$(($1 > $3 ? $1 : $3))
    echo $((end > start ? end - start : 0))
}

case $screen in
room)
    start_display 1920x1080
    start_window_manager
    blank_data_folder
    start_program "$work/data"
    open_overview
    [ "${overview[0]}" = $((main[0] + main[2])) ] && [ "${overview[1]}" = "${main[1]}" ] \
        || fail "the overview does not stand on the right of the main window, level with it"
    echo "ok - with room on the right, the overview opens there, level with the main window"

    xdotool key Escape
    wait_until 5 not_shown || fail "Escape did not close the overview"
    # Near the right edge, with room on the left only.
    xdotool windowmove --sync "$window" 1300 200
    open_overview
    [ "${overview[0]}" = $((main[0] - overview[2])) ] && [ "${overview[1]}" = "${main[1]}" ] \
        || fail "the overview does not stand on the left of the moved main window, level with it"
    echo "ok - opened again after the main window moved to the right, it opens on its left"
    ;;
noroom)
    start_display 1024x768
    start_window_manager
    blank_data_folder
    start_program "$work/data"
    open_overview
    [ "${overview[0]}" -ge 0 ] && [ "${overview[1]}" -ge 0 ] \
        && [ $((overview[0] + overview[2])) -le 1024 ] && [ $((overview[1] + overview[3])) -le 768 ] \
        || fail "the overview reaches past the screen"
    covered=$(($(overlap "${overview[0]}" "${overview[2]}" "${main[0]}" "${main[2]}") \
        * $(overlap "${overview[1]}" "${overview[3]}" "${main[1]}" "${main[3]}")))
    # The least: on each axis, on the side of the main window with more room, pushed to the edge.
    room_x=$((main[0] > 1024 - main[0] - main[2] ? main[0] : 1024 - main[0] - main[2]))
    room_y=$((main[1] > 768 - main[1] - main[3] ? main[1] : 768 - main[1] - main[3]))
    least=$(((overview[2] - room_x) * (overview[3] - room_y)))
    [ "$covered" -le $((least + main[2] * main[3] / 100)) ] \
        || fail "the overview covers $covered pixels of the main window, where $least would do"
    echo "ok - with no room beside it, the overview covers $covered pixels of the main window" \
        "(the least: $least)"
    # The prize data frame, at 360, 6120 twips in the window's client area (x y width height).
    prize_data=($(at $((360 / 15)) $((6120 / 15))) $((4695 / 15)) $((1455 / 15)))
    [ "$(overlap "${overview[0]}" "${overview[2]}" "${prize_data[0]}" "${prize_data[2]}")" = 0 ] \
        || [ "$(overlap "${overview[1]}" "${overview[3]}" "${prize_data[1]}" "${prize_data[3]}")" = 0 ] \
        || fail "the overview covers the prize data frame at ${prize_data[*]}"
    echo "ok - it leaves the prize data frame 景品データ in sight"
    ;;
scaletwo)
    start_display 1280x1024
    start_window_manager
    blank_data_folder
    export QT_SCALE_FACTOR=2
    client_size=fitted
    start_program "$work/data"
    open_overview
    on_screen() { # x y width height
        [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le 1280 ] && [ $(($2 + $4)) -le 1024 ]
    }
    on_screen "${main[@]}" || fail "the main window reaches past the screen: ${main[*]}"
    echo "ok - the main window, title bar and all, is on the screen"
    on_screen "${overview[@]}" || fail "the overview reaches past the screen: ${overview[*]}"
    echo "ok - the overview is on the screen"
    xdotool key Escape
    wait_until 5 not_shown || fail "Escape did not close the overview"
    xdotool windowactivate --sync "$window"
    xdotool key ctrl+h
    id=$(timeout 10 xdotool search --sync --onlyvisible --name '^記録の履歴$' | head -n 1) \
        || fail "Ctrl+H opened no window 記録の履歴"
    wait_until 5 framed "$id" || fail "the window manager did not frame 記録の履歴"
    history=($(frame_of "$id"))
    on_screen "${history[@]}" || fail "記録の履歴 reaches past the screen: ${history[*]}"
    echo "ok - 記録の履歴 is on the screen, its buttons with it"
    ;;
*)
    fail "no such case: $screen"
    ;;
esac
