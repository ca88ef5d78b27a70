"""The window as a screen reader finds it, and what it hears as the user drops designs, turns
panels, opens a prize list, picks a prize and walks through the help texts.

Arguments: the assets folder (for the design names) and the window's client origin on the screen."""

import re
import sys
from pathlib import Path

import pyatspi

from atspitest import (PANELS_FACE_DOWN, Events, application, check, click, design_names, drag,
                       extents, find, has_state, help_texts, main_window, name_of, ok, related)

assets = Path(sys.argv[1])
origin = (int(sys.argv[2]), int(sys.argv[3]))


NAME_CHANGED = "object:property-change:accessible-name"
SHOWN = "object:state-changed:showing"
VALUE_CHANGED = "object:property-change:accessible-value"

names = design_names(assets)
helps = help_texts()
app = application()
events = Events(NAME_CHANGED, SHOWN, VALUE_CHANGED)
window = main_window(app)
ok("the window is a frame named Tessaron")

panels = [find(window, "image", name) for name in PANELS_FACE_DOWN]
for index, panel in enumerate(panels):
    x, y, width, height = extents(panel)
    place = (x - origin[0], y - origin[1], width, height)
    check(place == (16 + 64 * (index % 5), 24 + 64 * (index // 5), 65, 65),
          f"パネル {index + 1} is not the panel at row {index // 5 + 1}, column {index % 5 + 1}",
          f"it stands at {place}")
    check(has_state(panel, pyatspi.STATE_FOCUSABLE), f"パネル {index + 1} takes no focus")
ok("the 20 panels are focusable images named パネル 1 to 20 row by row, each face down: 裏")

palette = find(window, "panel", "絵柄")
pictures = [picture for picture in palette]
described = {}
for picture in pictures:
    match = re.fullmatch(r"絵柄 (\d+)", picture.description)
    check(picture.getRoleName() == "image" and match,
          "a palette picture is not an image described 絵柄 and its number",
          f"{picture.getRoleName()} {name_of(picture)!r} {picture.description!r}")
    described[int(match.group(1))] = name_of(picture)
check(described == names, "the palette pictures are not named by their designs",
      f"{described}")
ok("the 40 palette pictures are images named by their designs (剣) and described 絵柄 12")

prize_data = find(window, "panel", "景品データ")
preview = find(prize_data, "image", "プレビュー: 空")
prize_list = find(prize_data, "list", "景品リスト")
entry = find(prize_data, "text", "景品名")
ok("the empty preview is プレビュー: 空, the list 景品リスト and the name entry 景品名")

spinner = find(prize_data, "spin button", "獲得数")
value = spinner.queryValue()
check((value.currentValue, value.minimumValue, value.maximumValue) == (0, 0, 255),
      "the spinner does not carry the value 0 from 0 to 255",
      f"{value.currentValue} from {value.minimumValue} to {value.maximumValue}")
count = find(prize_data, "label", "0")
labels = [name_of(label) for label in related(count, pyatspi.RELATION_LABELLED_BY)]
check(labels == ["獲得数"], "the count is not labelled by 獲得数", f"labelled by {labels}")
ok("the spinner 獲得数 carries its value 0 from 0 to 255; the count 0 is labelled by 獲得数")

help_label = find(window, "notification", helps["DragFromPalette"])
ok("the help label is a notification that carries its text")

events.clear()
click(help_label)
events.wait_for("a click on the help label", SHOWN, "notification", helps["DragBetweenPanels"], 1)
events.wait_for("a click on the help label", NAME_CHANGED, "notification",
                helps["DragBetweenPanels"])
ok("a click on the help label announces the next text: the notification shows anew with it")



def panels_renamed(what, *renamed):
    """Checks that the panels whose names changed, and those alone, were heard: one event each."""
    heard = events.names_heard(NAME_CHANGED, "image", "パネル")
    check(heard == list(renamed), f"{what}: the panels heard are not {list(renamed)}", f"{heard}")


sword = find(palette, "image", names[12])
events.clear()
drag(sword, panels[6])
events.wait_for("剣 dropped on パネル 7", NAME_CHANGED, "image", "パネル 7: 剣")
panels_renamed("剣 dropped on パネル 7", "パネル 7: 剣")
ok("剣 dropped on the seventh panel: it is パネル 7: 剣, and no other panel is heard")

events.clear()
drag(panels[6], panels[13])
events.wait_for("パネル 7 dropped on パネル 14", NAME_CHANGED, "image", "パネル 14: 剣")
panels_renamed("パネル 7 dropped on パネル 14", "パネル 14: 剣")
ok("the seventh panel copied onto the fourteenth: パネル 14: 剣, the only panel heard")

events.clear()
click(panels[6], 3)
events.wait_for("a right click on パネル 7", NAME_CHANGED, "image", "パネル 7: 裏")
panels_renamed("a right click on パネル 7", "パネル 7: 裏")
ok("a right click turns the seventh panel face down: パネル 7: 裏, the only panel heard")

drag(panels[13], preview)
events.wait_for("パネル 14 dropped on the preview", NAME_CHANGED, "image", "プレビュー: 剣")
events.wait_for("パネル 14 dropped on the preview", NAME_CHANGED, "list", "剣の景品リスト")
ok("パネル 14 dropped on the preview: プレビュー: 剣, and the list is 剣の景品リスト")

events.clear()
click(find(prize_list, "list item", "ABC"))
events.wait_for("a click on the prize ABC", VALUE_CHANGED, "spin button", "獲得数")
check(spinner.queryValue().currentValue == 3, "the spinner does not carry ABC's count 3",
      f"it carries {spinner.queryValue().currentValue}")
find(prize_data, "label", "3")
events.wait_for("a click on the prize ABC", SHOWN, "notification", helps["DoubleClickRemoves"], 1)
ok("the prize ABC picked: the spinner carries its count 3, and the help label announces its note")

drag(sword, panels[0])
events.wait_for("剣 dropped on パネル 1", NAME_CHANGED, "image", "パネル 1: 剣")
events.clear()
click(find(window, "push button", "すべて裏返す"))
events.wait_for("すべて裏返す", NAME_CHANGED, "image", "パネル 14: 裏")
panels_renamed("すべて裏返す", "パネル 1: 裏", "パネル 14: 裏")
find(window, "image", "パネル 14: 裏")
ok("すべて裏返す turns every panel face down: パネル 1 and 14, the face-up ones, are heard: 裏")
