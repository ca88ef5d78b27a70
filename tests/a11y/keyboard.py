"""What a screen reader hears while the window is used from the keyboard alone, read from the
accessibility bus: the focus on the first panel at start; Shift+Tab into the palette and the arrow
keys through it, each picture focused by its name; Ctrl+C there and Ctrl+V on two panels, whose
names change; Delete, and the names after Ctrl+Z and Ctrl+Shift+Z; Ctrl+V on the preview, which
names the picture and the list.

Argument: the assets folder (for the design names)."""

import sys
from pathlib import Path

import pyatspi

from atspitest import (PANELS_FACE_DOWN, Events, application, check, design_names, find, has_state,
                       main_window, name_of, ok, wait_until, xdotool)

FOCUSED = "object:state-changed:focused"
NAME_CHANGED = "object:property-change:accessible-name"

names = design_names(Path(sys.argv[1]))
app = application()
events = Events(FOCUSED, NAME_CHANGED)
window = main_window(app)
panels = [find(window, "image", name) for name in PANELS_FACE_DOWN]
wait_until("パネル 1 has not the focus at start",
           lambda: has_state(panels[0], pyatspi.STATE_FOCUSED), 10)
ok("the focus starts on パネル 1: 裏")


def key(*keys):
    """Real keys, after the events heard so far are put aside."""
    events.clear()
    xdotool("key", *keys)


def focus_goes_to(what, name):
    events.wait_for(what, FOCUSED, "image", name, 1)


key("shift+Tab")
focus_goes_to("Shift+Tab from パネル 1", names[0])
ok(f"Shift+Tab from パネル 1 focuses the palette's first picture: {names[0]}")

for arrow, design in [("Down", 5), ("Down", 24), ("Down", 31), ("Right", 23), ("Right", 12),
                      ("End", 20), ("Home", 0), ("Right", 1)]:
    key(arrow)
    focus_goes_to(f"{arrow} in the palette", names[design])
ok("the arrow keys, End and Home focus palette pictures, each heard by its name")

key("Left", "Down", "Down", "Down", "Right", "Right")
focus_goes_to("Left, Down and Right back to design 12", names[12])
key("ctrl+c", "Tab")
focus_goes_to("Tab from the palette", "パネル 1: 裏")
key(*["Tab"] * 6)
focus_goes_to("Tab to the seventh panel", "パネル 7: 裏")
key("ctrl+v")
events.wait_for("Ctrl+V on パネル 7", NAME_CHANGED, "image", "パネル 7: 剣")
key("Tab", "ctrl+v")
events.wait_for("Ctrl+V on パネル 8", NAME_CHANGED, "image", "パネル 8: 剣")
ok("剣 taken with Ctrl+C and put with Ctrl+V: パネル 7: 剣, パネル 8: 剣")

key("Delete")
events.wait_for("Delete on パネル 8", NAME_CHANGED, "image", "パネル 8: 裏")
key("ctrl+z")
events.wait_for("Ctrl+Z after Delete", NAME_CHANGED, "image", "パネル 8: 剣")
key("ctrl+z")
events.wait_for("Ctrl+Z after Ctrl+V", NAME_CHANGED, "image", "パネル 8: 裏")


def panel_names():
    return [name_of(panel) for panel in panels]


wanted = list(PANELS_FACE_DOWN)
wanted[6] = "パネル 7: 剣"
check(panel_names() == wanted, "the panels' names after two undos", f"{panel_names()}")
key("ctrl+shift+z")
events.wait_for("Ctrl+Shift+Z", NAME_CHANGED, "image", "パネル 8: 剣")
wanted[7] = "パネル 8: 剣"
check(panel_names() == wanted, "the panels' names after a redo", f"{panel_names()}")
ok("Delete turns パネル 8 face down; the names follow every undo and redo")

# From the eighth panel: twelve more panels, the turn-all button, the preview.
key(*["Tab"] * 14)
focus_goes_to("Tab to the preview", "プレビュー: 空")
key("ctrl+v")
events.wait_for("Ctrl+V on the preview", NAME_CHANGED, "image", "プレビュー: 剣")
events.wait_for("Ctrl+V on the preview", NAME_CHANGED, "list", "剣の景品リスト")
ok("Ctrl+V on the preview: プレビュー: 剣, and the list is 剣の景品リスト")
