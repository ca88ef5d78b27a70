"""The overview 景品一覧 read from the accessibility bus and driven by real keys and clicks: what a
screen reader finds in it, what it hears as the search narrows the rows, and where Enter and a
double click on a prize lead in the main window.

The prize file holds 剣: Ruby sword 3, and 金メダル: ガム 2, ｶﾞﾑ 4."""

import pyatspi

from atspitest import (Events, application, centre, check, click, find, has_state, main_window,
                       name_of, ok, press, rows, shown_frames, wait_until, xdotool)

NAME_CHANGED = "object:property-change:accessible-name"
SHOWN = "object:state-changed:showing"
FOCUSED = "object:state-changed:focused"
# Each row as a screen reader reads it, whichever of its cells has the focus.
ALL_ROWS = ["剣、Ruby sword、獲得数 3", "金メダル、ガム、獲得数 2", "金メダル、ｶﾞﾑ、獲得数 4"]

app = application()
main = main_window(app)
prize_data = find(main, "panel", "景品データ")
spinner = find(prize_data, "spin button", "獲得数")
events = Events(NAME_CHANGED, SHOWN, FOCUSED)



def active(accessible):
    return has_state(accessible, pyatspi.STATE_ACTIVE)


def focused(accessible):
    return has_state(accessible, pyatspi.STATE_FOCUSED)




def open_with_ctrl_f():
    """Ctrl+F pressed in the main window, after a click that gives it the focus."""
    click(find(main, "panel", "説明"))
    press("ctrl+f")
    wait_until("Ctrl+F opened no window 景品一覧", lambda: len(shown_frames(app, "景品一覧")) == 1)
    return shown_frames(app, "景品一覧")[0]


overview = open_with_ctrl_f()
search = find(overview, "text", "景品の検索")
# Typing reaches the window once the window manager has given it the focus.
wait_until("the overview is not the active window with the focus in its search",
           lambda: active(overview) and focused(search))
ok("Ctrl+F opens the window 景品一覧 with the focus in the search 景品の検索")

table = find(overview, "table", "景品一覧表")
check(rows(table) == ALL_ROWS, "the table 景品一覧表 does not list the three prizes, each row read whole",
      f"{rows(table)}")
find(overview, "notification", "3 件　獲得数の合計 9")
find(overview, "push button", "CSV に書き出す…")
ok("the table 景品一覧表 lists the prizes, each cell read as its whole row: design, prize and "
   "count; the totals read 3 件　獲得数の合計 9")

events.clear()
xdotool("type", "ｶﾞ")
events.wait_for("typing ｶﾞ", SHOWN, "notification", "2 件　獲得数の合計 6", 1)
check(rows(table) == ALL_ROWS[1:], "ｶﾞ does not find ガム and ｶﾞﾑ alone", f"{rows(table)}")
ok("typing ｶﾞ narrows the table to ガム and ｶﾞﾑ; the totals 2 件　獲得数の合計 6 are announced")

events.clear()
press("Tab")
events.wait_for("Tab to the table", FOCUSED, "table cell", ALL_ROWS[1], 1)
press("Down")
events.wait_for("Down in the table", FOCUSED, "table cell", ALL_ROWS[2], 1)
press("Right")
events.wait_for("Right in the table", FOCUSED, "table cell", ALL_ROWS[2], 1)
ok("Tab and Down in the table: the screen reader hears each row whole, "
   "金メダル、ｶﾞﾑ、獲得数 4, in any column")
press("Return")
wait_until("Enter on ｶﾞﾑ did not bring the main window forward", lambda: active(main))
prize_list = find(prize_data, "list", "金メダルの景品リスト")
find(prize_data, "image", "プレビュー: 金メダル")
selected = [name_of(item) for item in prize_list if has_state(item, pyatspi.STATE_SELECTED)]
check(selected == ["ｶﾞﾑ"], "the list does not have ｶﾞﾑ selected", f"{selected}")
check(spinner.queryValue().currentValue == 4, "the spinner does not carry ｶﾞﾑ's count 4")
check(focused(prize_list), "the list does not have the focus")
ok("Enter on ｶﾞﾑ: the main window comes forward, 金メダル's list has ｶﾞﾑ selected, the count 4")

press("ctrl+f")
wait_until("Ctrl+F in the main window did not bring the overview back with the focus in its search",
           lambda: active(overview) and focused(search))
xdotool("type", "剣")
wait_until("typing 剣 over the selected search did not find 剣's prize alone",
           lambda: rows(table) == ALL_ROWS[:1])
ok("Ctrl+F brings the overview back, its search selected; typing 剣 replaces it and finds 剣's prize")

x, y = centre(table.queryTable().getAccessibleAt(0, 1))
xdotool("mousemove", x, y)
xdotool("click", "--repeat", "2", "--delay", "80", "1")
wait_until("a double click on Ruby sword did not bring the main window forward",
           lambda: active(main))
prize_list = find(prize_data, "list", "剣の景品リスト")
find(prize_data, "image", "プレビュー: 剣")
selected = [name_of(item) for item in prize_list if has_state(item, pyatspi.STATE_SELECTED)]
check(selected == ["Ruby sword"], "the list does not have Ruby sword selected", f"{selected}")
check(spinner.queryValue().currentValue == 3, "the spinner does not carry Ruby sword's count 3")
ok("a double click on Ruby sword: 剣's list with the prize selected, the count 3")

press("ctrl+f")
wait_until("Ctrl+F did not bring the overview back", lambda: focused(search))
press("Escape")
wait_until("Escape did not close the overview", lambda: not shown_frames(app, "景品一覧"))
ok("Escape closes the overview")

open_with_ctrl_f()
ok("Ctrl+F opens it again")
