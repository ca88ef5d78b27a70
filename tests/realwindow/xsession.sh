# Shared by the real-window tests: a private Xvfb display, the program started on it in a folder of
# its own, real X input through xdotool, and screenshots compared with the committed pictures.
# Sourced by a test; the test sets $program and $assets first.

# Everything started here is stopped when the test ends, however it ends: a stale window would swallow
# the input of later tests.
work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

start_display() {
    exec {displayfd}<> <(:)
    Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    local number=""
    read -r -t 10 -u "$displayfd" number || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$number"
}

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
    [ "$WIDTH" = 631 ] && [ "$HEIGHT" = 512 ] || fail "the window is ${WIDTH}x$HEIGHT, not 631x512"
}

# Window coordinates of the centre of a panel (0 to 19) and of a design in the palette.
panel_x() { echo $((origin_x + 16 + 64 * ($1 % 5) + 32)); }
panel_y() { echo $((origin_y + 24 + 64 * ($1 / 5) + 32)); }

# Real X input: press, move in steps, release, with time for the program to see each event. (No
# --sync: xdotool waits forever for a move to the place the pointer already is.)
drag() { # x1 y1 x2 y2 [button]
    local button=${5:-1}
    xdotool mousemove "$1" "$2"
    sleep 0.1
    xdotool mousedown "$button"
    sleep 0.1
    xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.1
    xdotool mousemove "$3" "$4"
    sleep 0.1
    xdotool mouseup "$button"
}

click() { # x y [button]
    xdotool mousemove "$1" "$2"
    sleep 0.1
    xdotool click "${3:-1}"
}

# How many pixels of panel $1's face on screen differ from picture $2 (a PNG drawn over the panel's
# white background). A panel's face is the 63 x 63 pixels inside its one-pixel border; the picture is
# drawn from its top-left corner.
panel_difference() {
    local panel=$1 picture=$2
    local left=$((origin_x + 16 + 64 * (panel % 5) + 1)) top=$((origin_y + 24 + 64 * (panel / 5) + 1))
    import -window root -crop "63x63+$left+$top" +repage "$work/face.png"
    convert -size 63x63 xc:white "$picture" -composite "$work/expected.png"
    compare -metric AE -fuzz 3% "$work/face.png" "$work/expected.png" null: 2>&1 || true
}

# Waits until panel $1 shows picture $2 exactly, and fails with the difference otherwise.
expect_face() {
    local panel=$1 picture=$2 difference
    for _ in $(seq 30); do
        difference=$(panel_difference "$panel" "$picture")
        [ "$difference" = 0 ] && return 0
        sleep 0.1
    done
    fail "panel $panel differs from $(basename "$picture") in $difference pixels"
}

# A small window manager, for the tests that close the window as a user would: `wmctrl -c` sends
# the same close request as the title bar's close button.
start_window_manager() {
    openbox --sm-disable >"$work/openbox.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        wmctrl -m >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "openbox did not start: $(cat "$work/openbox.log")"
}

# Closes the window through the window manager and waits for the program to end; sets $status.
close_window() {
    wmctrl -i -c "$window"
    status=0
    timeout 10 tail --pid="$program_pid" -f /dev/null || fail "the program did not end after closing"
    wait "$program_pid" || status=$?
}

# Line $1 (from 1) of a Data.ini, without its line end.
record_line() { sed -n "${1}p" "$2" | tr -d '\r'; }

# How many pixels of a rectangle (window coordinates: x y width height) are near white.
white_pixels() {
    import -window root -crop "$3x$4+$((origin_x + $1))+$((origin_y + $2))" +repage "$work/area.png"
    convert "$work/area.png" -fuzz 20% -fill black +opaque white -fill white -opaque white \
        -format '%[fx:round(mean*w*h)]' info:
}
