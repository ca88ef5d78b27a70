# shellcheck shell=bash
# Shared by the screen reader tests: the built program on a private Xvfb display with a session bus
# and an accessibility bus of its own, as on a desktop where a screen reader runs, and checks in
# Python that read the window through the accessibility bus with pyatspi, as a screen reader does.
#
# Sourced by a test after it has set $program and $assets; it gives what tests/realwindow/xsession.sh
# gives (start_display, start_program, the work folder, stopping what was started) and
# start_accessibility_bus.

# The test runs itself again inside a session bus of its own, so that it neither sees nor disturbs
# the accessibility bus of a desktop or of another test; dbus-run-session ends that bus with it.
if [ -z "${TESSARON_PRIVATE_BUS:-}" ]; then
    export TESSARON_PRIVATE_BUS=1
    exec dbus-run-session -- bash "$0" "$@"
fi

source "$(dirname "${BASH_SOURCE[0]}")/../realwindow/xsession.sh"

accessibility_bus_runs() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1
}

# Starts the accessibility bus, which programs and screen readers find through the session bus, and
# has Qt programs started later join it at once: without the variable Qt waits for a screen reader
# to say that one runs.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
    pids+=($!)
    wait_until 10 accessibility_bus_runs \
        || fail "the accessibility bus did not start: $(cat "$work/at-spi.log")"
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# Runs the Python checks in file $1 (beside this one) with the remaining arguments. Debian's own
# Python, which is the one that has pyatspi.
run_checks() {
    /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/$1" "${@:2}"
}
