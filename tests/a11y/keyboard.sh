#!/usr/bin/env bash
# What a screen reader hears while the window is used from the keyboard alone, read from the
# accessibility bus: the built program on Xvfb with a window manager (which gives the window the
# keyboard) and an accessibility bus of its own, driven by real X keys.
set -euo pipefail
program=$1
assets=$2
source "$(dirname "${BASH_SOURCE[0]}")/atspisession.sh"

start_display
start_window_manager
start_accessibility_bus
blank_data_folder
start_program "$work/data"
run_checks keyboard.py "$assets"
