"""記録の履歴 read from the accessibility bus and driven by real keys: what a screen reader finds
in it, what it hears as the focus moves and the search narrows the differences, and a difference
brought in with the keyboard alone.

Today's records hold 剣: Ruby sword 3; the version kept holds 剣: Ruby sword 1, Axe 2."""

import pyatspi

from atspitest import (Events, application, check, click, find, has_state, main_window, ok, press,
                       rows, shown_frames, wait_until, xdotool)

SHOWN = "object:state-changed:showing"
FOCUSED = "object:state-changed:focused"
VERSION = "2026/12/10 09:00:00、変更前、削除 1・獲得数 1"
RUBY = "剣、Ruby sword、獲得数、その版 1、今 3"
AXE = "剣、Axe、削除、その版 2、今 なし"

app = application()
main = main_window(app)
events = Events(SHOWN, FOCUSED)





click(find(main, "panel", "説明"))
press("ctrl+h")
wait_until("Ctrl+H opened no window 記録の履歴", lambda: len(shown_frames(app, "記録の履歴")) == 1)
history = shown_frames(app, "記録の履歴")[0]
versions = find(history, "table", "版の一覧")
wait_until("記録の履歴 is not active with the focus in the list of versions",
           lambda: has_state(history, pyatspi.STATE_ACTIVE)
           and has_state(versions, pyatspi.STATE_FOCUSED))
# What differs is worked out beside the window: a row says 計算中… until then, and changes.
wait_until("the list of versions is not read row by row",
           lambda: rows(versions) == [VERSION])
differences = find(history, "table", "違いの一覧")
wait_until("the differences are not read row by row",
           lambda: rows(differences) == [RUBY, AXE])
find(history, "notification", "違い 2 件")
bring_in = find(history, "push button", "選んだ行を入れる")
find(history, "push button", "この版に戻す")
ok("Ctrl+H opens 記録の履歴 with the focus in 版の一覧; each row of it and of 違いの一覧 is read "
   "whole, and the buttons by their names")

events.clear()
press("Tab")
search = find(history, "text", "違いの検索")
events.wait_for("Tab to the search", FOCUSED, "text", "違いの検索", 1)
xdotool("type", "axe")
events.wait_for("typing axe", SHOWN, "notification", "違い 1 件", 1)
check(rows(differences) == [AXE], "axe does not find Axe alone", f"{rows(differences)}")
ok("Tab goes to the search 違いの検索; typing axe narrows the differences, and 違い 1 件 is "
   "announced")

events.clear()
press("Tab")
events.wait_for("Tab to the differences", FOCUSED, "table cell", AXE, 1)
press("Tab")
events.wait_for("Tab to the button", FOCUSED, "push button", "選んだ行を入れる", 1)
press("space")
wait_until("Space on 選んだ行を入れる brought nothing in: the difference stays",
           lambda: rows(differences) == [])
ok("Tab to 違いの一覧 chooses Axe, whose row is heard whole; Tab and Space on 選んだ行を入れる "
   "bring it in")

press("Escape")
wait_until("Escape did not close 記録の履歴", lambda: not shown_frames(app, "記録の履歴"))
ok("Escape closes 記録の履歴")
