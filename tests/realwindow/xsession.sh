# shellcheck shell=bash
# Shared by the real-window tests: the program started on a private Xvfb display in a folder of its
# own, real X input through xdotool, and what the screen shows read off screenshots.
# Sourced by a test; the test sets $program and $assets first.
source "$(dirname "${BASH_SOURCE[0]}")/../support/session.sh"

# Starts the program in $1 (a folder holding Data.ini) and waits for its window; sets $window and its
# client origin $origin_x, $origin_y.
start_program() {
    (cd "$1" && exec env -u QT_QPA_PLATFORM "$program") >"$work/program.log" 2>&1 &
    program_pid=$!
    pids+=("$program_pid")
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Tessaron$' | head -n 1) \
        || fail "the window did not appear: $(cat "$work/program.log")"
    # The client area's place on the screen; xwininfo gives it right under a reparenting window
    # manager too, where xdotool's geometry is off by the frame.
    local info
    info=$(xwininfo -id "$window")
    origin_x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
    origin_y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
    local WIDTH HEIGHT
    WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
    HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
    # As designed, unless a case says the window is made to fit a screen too small for it.
    [ "${client_size:-631x512}" = fitted ] || [ "${WIDTH}x$HEIGHT" = "${client_size:-631x512}" ] \
        || fail "the window is ${WIDTH}x$HEIGHT, not ${client_size:-631x512}"
}

# Screen coordinates of the centre of a panel (0 to 19).
panel_at() { echo $((origin_x + 16 + 64 * ($1 % 5) + 32)) $((origin_y + 24 + 64 * ($1 / 5) + 32)); }

# Places in window coordinates (x y), from the form's twips at 15 to a pixel: the palette frame
# stands at 5280, 240 twips; the prize data frame at 360, 6120, and in it the preview at 120, 300,
# the new-prize button at 3000, 600 (1095 x 315), the count's up arrow at 4260, 240 (195 wide) and
# the name entry at 3000, 960 (1515 x 315).
frame_x=$((360 / 15))
frame_y=$((6120 / 15))
# The centre of the palette's cell whose top-left corner stands at $1, $2 twips in its frame.
design_at() { echo $(((5280 + $1) / 15 + 16)) $(((240 + $2) / 15 + 16)); }
design12=($(design_at 1440 2400))
preview=($((frame_x + 120 / 15 + 32)) $((frame_y + 300 / 15 + 32)))
new_prize=($((frame_x + (3000 + 1095 / 2) / 15)) $((frame_y + (600 + 315 / 2) / 15)))
up_arrow=($((frame_x + (4260 + 195 / 2) / 15)) $((frame_y + 240 / 15 + 4)))
# The name entry's rectangle: x y width height; and the prize list's, at 1200, 240 (1695 x 1110).
entry=($((frame_x + 3000 / 15)) $((frame_y + 960 / 15)) $((1515 / 15)) $((315 / 15)))
prize_list=($((frame_x + 1200 / 15)) $((frame_y + 240 / 15)) $((1695 / 15)) $((1110 / 15)))

# Screen coordinates of a place in the window.
at() { echo $((origin_x + $1)) $((origin_y + $2)); }

# Design 12 dropped on the preview, and the new-prize button clicked: the name entry is open, to
# type a new prize's name in.
open_name_entry_on_design12() {
    drag $(at "${design12[@]}") $(at "${preview[@]}")
    expect_preview "$assets/12.png"
    local before
    before=$(area_digest "${entry[@]}")
    click $(at "${new_prize[@]}")
    wait_until 5 area_changed "$before" "${entry[@]}" \
        || fail "the new-prize button did not open the entry"
}

# Real X input: press, move in steps, release. The events need no pause between them: the X server
# queues them in order and the program handles them in that order. (No --sync: xdotool waits
# forever for a move to the place the pointer already is.)
drag() { # x1 y1 x2 y2 [button]
    local button=${5:-1}
    xdotool mousemove "$1" "$2"
    xdotool mousedown "$button"
    xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
    xdotool mousemove "$3" "$4"
    xdotool mouseup "$button"
}

click() { # x y [button]
    xdotool mousemove "$1" "$2"
    xdotool click "${3:-1}"
}

# How many pixels of the 63 x 63 face whose top-left corner stands at $1, $2 (screen coordinates)
# differ from picture $3 (a PNG drawn from its top-left corner over a white background).
face_difference() {
    import -window root -crop "63x63+$1+$2" +repage "$work/face.png"
    convert -size 63x63 xc:white "$3" -composite "$work/expected.png"
    compare -metric AE -fuzz 3% "$work/face.png" "$work/expected.png" null: 2>&1 || true
}

shows_face() { [ "$(face_difference "$@")" = 0 ]; }

# Waits until the face at $1, $2 shows picture $3 exactly; otherwise fails, naming the face $4 and
# the difference.
expect_face_at() {
    wait_until 5 shows_face "$1" "$2" "$3" \
        || fail "$4 differs from $(basename "$3") in $(face_difference "$1" "$2" "$3") pixels"
}

# Screen coordinates of the top-left corner of panel $1's face: the 63 x 63 pixels inside its
# one-pixel border.
panel_face() { echo $((origin_x + 16 + 64 * ($1 % 5) + 1)) $((origin_y + 24 + 64 * ($1 / 5) + 1)); }

# Waits until panel $1 shows picture $2.
expect_face() { expect_face_at $(panel_face "$1") "$2" "panel $1"; }

# Waits until the preview, whose face is inside a one-pixel border as a panel's, shows picture $1.
expect_preview() {
    expect_face_at $(at $((frame_x + 120 / 15 + 1)) $((frame_y + 300 / 15 + 1))) "$1" "the preview"
}

# A small window manager, for the tests that close the window as a user would: `wmctrl -c` sends
# the same close request as the title bar's close button.
start_window_manager() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    wait_until 5 wmctrl -m >/dev/null 2>&1 || fail "openbox did not start: $(cat "$work/openbox.log")"
}

# Closes the window through the window manager; the program must end with status 0.
close_window() {
    wmctrl -i -c "$window"
    wait_for_end "$program_pid" 10 "the program did not end after closing"
    [ "$status" = 0 ] || fail "closing ended with status $status: $(cat "$work/program.log")"
}

# The record of prize design $1 (8 to 39), slot $2 (0 to 40) in Data.ini $3, without its line end.
# The file holds 41 records for each prize design in turn, one to a line.
prize_record() { sed -n "$((($1 - 8) * 41 + $2 + 1))p" "$3" | tr -d '\r'; }

# Writes the record of prize design $1, slot $2 into Data.ini $5: name $3 (UTF-8 here, code page
# 932 in the file, as Windows writes it) and count $4.
put_prize_record() { # design slot name count file
    local record
    record=$(printf '"%s",%s\r' "$(printf '%s' "$3" | iconv -f UTF-8 -t CP932)" "$4")
    RECORD_LINE=$((($1 - 8) * 41 + $2 + 1)) RECORD=$record perl -i -pe \
        '$_ = "$ENV{RECORD}\n" if $. == $ENV{RECORD_LINE}' "$5"
}

# The pixels of a rectangle (window coordinates: x y width height), as one word that changes
# whenever any of them does.
area_digest() {
    import -window root -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" +repage rgb:- \
        | md5sum | cut -d ' ' -f 1
}

# Whether a rectangle (x y width height) no longer shows what digest $1 recorded.
area_changed() { [ "$(area_digest "${@:2}")" != "$1" ]; }

# How many pixels of a rectangle (window coordinates: x y width height) are near white.
white_pixels() {
    import -window root -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" +repage "$work/area.png"
    convert "$work/area.png" -fuzz 20% -fill black +opaque white -fill white -opaque white \
        -format '%[fx:round(mean*w*h)]' info:
}
