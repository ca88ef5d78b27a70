"""What a screen reader hears while the window is used from the keyboard alone, read from the
accessibility bus: the focus on the first panel at start, where Shift+F1 announces the next hint;
Shift+Tab into the palette and the arrow keys through it, each picture focused by its name; Ctrl+C
there, which announces what the hand holds, and Ctrl+V on two panels, whose names change; Delete,
and the names after Ctrl+Z and Ctrl+Shift+Z; Ctrl+V on the preview, which names the picture and the
list; prizes added from the keyboard, each announced and selected, and a name refused on the way;
Up in the list, which selects the prize before and shows its count; Escape, which empties the
hand.

Argument: the assets folder (for the design names)."""

import sys
from pathlib import Path

import pyatspi

from atspitest import (PANELS_FACE_DOWN, Events, application, check, design_names, find, has_state,
                       help_texts, main_window, name_of, ok, wait_until, xdotool)

FOCUSED = "object:state-changed:focused"
NAME_CHANGED = "object:property-change:accessible-name"
SHOWN = "object:state-changed:showing"
SELECTED = "object:state-changed:selected"
VALUE_CHANGED = "object:property-change:accessible-value"

names = design_names(Path(sys.argv[1]))
helps = help_texts()
app = application()
events = Events(FOCUSED, NAME_CHANGED, SHOWN, SELECTED, VALUE_CHANGED)
window = main_window(app)
panels = [find(window, "image", name) for name in PANELS_FACE_DOWN]
help_label = find(window, "notification", helps["DragFromPalette"])
wait_until("パネル 1 has not the focus at start",
           lambda: has_state(panels[0], pyatspi.STATE_FOCUSED), 10)
ok("the focus starts on パネル 1: 裏")


def key(*keys):
    """Real keys, after the events heard so far are put aside."""
    events.clear()
    xdotool("key", *keys)


def focus_goes_to(what, name):
    events.wait_for(what, FOCUSED, "image", name, 1)




def announced(what, text):
    """Waits until the help label, or the note that screen readers alone hear, announces text."""
    events.wait_for(what, SHOWN, "notification", text, 1)


key("shift+F1")
announced("Shift+F1 on パネル 1", helps["DragBetweenPanels"])
key("shift+F1")
announced("Shift+F1 again", helps["RightClickTurnsOver"])
check(has_state(panels[0], pyatspi.STATE_FOCUSED), "Shift+F1 took the focus from パネル 1")
ok("Shift+F1 announces the next hints, 2 and 3, and the focus stays on パネル 1")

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
key("ctrl+c")
announced("Ctrl+C on 剣", "「剣」を持っています。Ctrl+V で置けます")
ok("Ctrl+C on 剣 announces what the hand holds: 「剣」を持っています。Ctrl+V で置けます")
key("Tab")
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

prize_data = find(window, "panel", "景品データ")
prize_list = find(prize_data, "list", "剣の景品リスト")
spinner = find(prize_data, "spin button", "獲得数")
key("Tab", "Tab", "space")
events.wait_for("Space on 新しい景品", FOCUSED, "text", "景品名", 1)
key("R", "u", "b", "y", "Return")
announced("Enter on Ruby", "「Ruby」を追加しました")
find(prize_list, "list item", "Ruby")
events.wait_for("Enter on Ruby", SELECTED, "list item", "Ruby", 1)
events.wait_for("Enter on Ruby", VALUE_CHANGED, "spin button", "獲得数")
check(spinner.queryValue().currentValue == 1, "the spinner does not carry the new prize's count 1",
      f"it carries {spinner.queryValue().currentValue}")
check(name_of(help_label) == helps["TypeNewPrize"], "the help label does not keep its text",
      name_of(help_label))
ok("Ruby typed and added with Enter: 「Ruby」を追加しました is announced, Ruby is selected with its "
   "count 1, the help label keeps its text")

key("quotedbl", "Return")
announced('Enter on Ruby"', '景品名に「"」は使えません。直してから Enter キーを押してください')
key("BackSpace", "2", "Return")
announced("Enter on Ruby2", "「Ruby2」を追加しました")
find(prize_list, "list item", "Ruby2")
check(name_of(help_label) == helps["TypeNewPrize"],
      "the refusal did not give way to the help text it covered", name_of(help_label))
ok("a name with a double quote refused, then put right: the help label shows its text again")

events.wait_for("Enter on Ruby2", SELECTED, "list item", "Ruby2", 1)
key("shift+Tab", "shift+Tab", "Up")
events.wait_for("Up in the list from Ruby2", SELECTED, "list item", "Ruby", 1)
events.wait_for("Up in the list from Ruby2", VALUE_CHANGED, "spin button", "獲得数")
check(spinner.queryValue().currentValue == 1, "the spinner does not carry Ruby's count 1",
      f"it carries {spinner.queryValue().currentValue}")
announced("Up in the list", helps["DoubleClickRemoves"])
ok("Up in the list from the prize just added selects Ruby: its count 1 and the hint on removing")

key("Escape")
announced("Escape", "「剣」を手放しました")
ok("Escape empties the hand: 「剣」を手放しました")
