"""ヘルプ read from the accessibility bus and driven by real keys: F1 in the main window opens it with
the focus on its page, whose whole text a screen reader reads (the parts of the window, every key,
the prize file this run holds); the search moves the page's selection to the words typed; Escape
closes it; F1 in 景品一覧 opens it again.

Argument: the path of the prize file the program runs on."""

import sys

import pyatspi

from atspitest import (application, check, click, find, has_state, main_window, ok, press,
                       shown_frames, wait_until, xdotool)

prize_file = sys.argv[1]
app = application()
main = main_window(app)


def focused(accessible):
    return has_state(accessible, pyatspi.STATE_FOCUSED)


def open_with_f1():
    press("F1")
    wait_until("F1 opened no window ヘルプ", lambda: len(shown_frames(app, "ヘルプ")) == 1)
    return shown_frames(app, "ヘルプ")[0]


def text_of(accessible):
    accessible.clear_cache()
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


# The main window's keys go to it once it has the focus.
click(find(main, "panel", "説明"))
help_window = open_with_f1()
# Qt gives a page that cannot be edited the role of a label; its text is there whole all the same.
page = find(help_window, "label", "ヘルプの本文")
wait_until("the page of ヘルプ has not the focus", lambda: focused(page))
ok("F1 in the main window opens ヘルプ with the focus on its page, ヘルプの本文")

read = text_of(page)
for words in ["ウインドウの各部", "盤面（20 枚のパネル）", "景品データ", "説明", "景品一覧（Ctrl+F）",
              "記録の履歴（Ctrl+H）", "Shift+F1", "F2", "Ctrl+Shift+Z、Ctrl+Y", "Del",
              "前回の盤面に戻す", prize_file, prize_file + ".versions"]:
    check(words in read, f"the page as a screen reader reads it lacks {words!r}", read[:400])
ok("a screen reader reads the page whole: the parts of the window, the keys, and where this run "
   f"keeps its records ({prize_file})")

search = find(help_window, "text", "ヘルプの検索")
press("ctrl+f")
wait_until("Ctrl+F did not put the focus in the search ヘルプの検索", lambda: focused(search))
xdotool("type", "Escape")


def selected():
    start, end = page.queryText().getSelection(0)
    return read[start:end]


wait_until("typing Escape selected no place of the page that says Escape",
           lambda: selected() == "Escape")
first = page.queryText().getSelection(0)[0]
press("Return")
wait_until("Enter in the search did not move to the next Escape",
           lambda: page.queryText().getSelection(0)[0] > first)
ok("typing in ヘルプの検索 selects the first Escape of the page; Enter the next one")

press("Escape")
wait_until("Escape did not close ヘルプ", lambda: not shown_frames(app, "ヘルプ"))
ok("Escape closes ヘルプ")

click(find(main, "panel", "説明"))
press("ctrl+f")
wait_until("Ctrl+F opened no window 景品一覧", lambda: len(shown_frames(app, "景品一覧")) == 1)
overview = shown_frames(app, "景品一覧")[0]
wait_until("景品一覧 is not the active window",
           lambda: has_state(overview, pyatspi.STATE_ACTIVE))
help_window = open_with_f1()
wait_until("ヘルプ is not the active window", lambda: has_state(help_window, pyatspi.STATE_ACTIVE))
ok("F1 in 景品一覧 opens ヘルプ")
