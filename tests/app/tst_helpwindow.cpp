// ヘルプ and the ways to the other windows: every shortcut a window binds is in the help's table of
// keys and every one there is bound; F1 opens the help from each window, Escape closes it, and its
// search moves to the words; the page names this run's files; the notes that say once what is new
// (the board of the last close, the first version kept); the context menus of the board, the
// palette and the prize data frame with the windows' actions and their keys.
#include "app/contextmenus.h"
#include "app/helpmessages.h"
#include "app/helppage.h"
#include "app/helpwindow.h"
#include "app/mainwindow.h"
#include "app/recordhistory.h"
#include "board/board.h"
#include "board/keptboard.h"
#include "editor/prizeeditor.h"
#include "history/historywindow.h"
#include "overview/prizeoverview.h"
#include "storage/recordkeeper.h"
#include "storage/sessionnotes.h"
#include "widgets/commandbutton.h"
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/picturecontrol.h"

#include "datafolder.h"
#include "helptexts.h"
#include "realmouse.h"
#include "startedform.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace tessaron;

namespace {

// The text a menu draws for an action: its name, then a tab and its keys where the menu shows
// them.
class MenuText : public QMenu
{
public:
    // The subclass exists only to reach QMenu's protected initStyleOption; the option's text is
    // what the style draws, so a shortcut the menu does not show is absent from it.
    static QString of(QMenu *menu, QAction *action)
    {
        QStyleOptionMenuItem option;
        static_cast<MenuText *>(menu)->initStyleOption(&option, action);
        return option.text;
    }
};

// Every key sequence bound in a window, by an action of the window or of any widget in it, or by
// a shortcut object, as text ("Ctrl+Shift+Z").
QSet<QString> boundKeys(QWidget *window)
{
    // findChildren searches recursively, so nested widgets count; the window is prepended because
    // it is not one of its own children.
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    QSet<QString> keys;
    for (QWidget *widget : widgets) {
        for (const QAction *action : widget->actions()) {
            for (const QKeySequence &key : action->shortcuts())
                keys.insert(key.toString(QKeySequence::PortableText));
        }
    }
    // The same recursive search finds the QShortcut objects; PortableText spells keys the way
    // listedShortcuts does, so the two sets compare.
    for (const QShortcut *shortcut : window->findChildren<QShortcut *>()) {
        for (const QKeySequence &key : shortcut->keys())
            keys.insert(key.toString(QKeySequence::PortableText));
    }
    return keys;
}

// The shortcuts the help's table lists for a window.
QSet<QString> listedShortcuts(KeyWindow window)
{
    QSet<QString> keys;
    // Rows for other windows and keys whose binding has no shortcut are skipped; a key with
    // several sequences adds each one.
    for (const HelpKeyRow &row : helpKeyRows()) {
        const KeyBinding &binding = programKey(row.key);
        if (row.window != window || !binding.shortcut)
            continue;
        for (const QKeySequence &key : binding.sequences)
            keys.insert(key.toString(QKeySequence::PortableText));
    }
    return keys;
}

// Typed, as an input method hands over its text: QTest's own key clicks take ASCII alone.
void type(QWidget *control, const QString &text)
{
    for (const QChar character : text) {
        // One KeyPress per character, with Key_unknown and the character as the event's text, so
        // Japanese text reaches the search box; no release is sent.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(control, &press);
    }
}

QStringList sorted(const QSet<QString> &keys)
{
    // QSet has no order, so the keys are sorted to keep failure messages stable.
    QStringList list(keys.cbegin(), keys.cend());
    list.sort();
    return list;
}

// Twenty faces: design 12 on the first panel, 3 on the third, 39 on the last, and every other
// panel face down.
const Board::Faces LaidBoard {12,
                              Board::FaceDown,
                              3,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              Board::FaceDown,
                              39};

} // namespace

// Lets std::optional<Board::Faces> serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<tessaron::Board::Faces>)

class HelpWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The form goes first, then the folder it was started on.
        m_form.reset();
        m_folder.reset();
    }

    // Every window the program opens, each with what the table says of it.
    void boundShortcuts_areTheHelpsTable()
    {
        // The four other windows are opened, so every kind of window is visible for the loop
        // below.
        start();
        m_form->openOverview();
        m_form->history().open();
        m_form->openStats();
        m_form->openHelp();
        // Windows are matched by title: the main window's is fixed, and the others carry the names
        // the help gives them.
        const QHash<QString, KeyWindow> windowsByTitle {
            {QStringLiteral("Tessaron"), KeyWindow::Main},
            {windowName(KeyWindow::Overview), KeyWindow::Overview},
            {windowName(KeyWindow::History), KeyWindow::History},
            {windowName(KeyWindow::Stats), KeyWindow::Stats},
            {windowName(KeyWindow::Help), KeyWindow::Help},
        };
        QSet<KeyWindow> seen;
        // Hidden top-level widgets are skipped; any visible window whose title is not in the hash
        // fails the test.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            QVERIFY2(windowsByTitle.contains(window->windowTitle()),
                     qPrintable(QStringLiteral("a window the help does not know: ")
                                + window->windowTitle()));
            const KeyWindow known = windowsByTitle.value(window->windowTitle());
            seen.insert(known);
            const QSet<QString> bound = boundKeys(window);
            const QSet<QString> listed = listedShortcuts(known);
            // Both differences must be empty, keys bound but not listed and keys listed but not
            // bound, each reported sorted.
            QVERIFY2(bound - listed == QSet<QString>(),
                     qPrintable(window->windowTitle()
                                + QStringLiteral(" binds keys the help lacks: ")
                                + sorted(bound - listed).join(u' ')));
            QVERIFY2(listed - bound == QSet<QString>(),
                     qPrintable(window->windowTitle()
                                + QStringLiteral(" lacks keys the help lists: ")
                                + sorted(listed - bound).join(u' ')));
        }
        // Every kind in keyWindows must have been seen, so a window that did not open is caught.
        QCOMPARE(seen.size(), int(keyWindows().size()));
    }

    // What the table lists is what the page shows: each row's keys and what they do.
    void helpPage_showsEveryRowOfTheTable()
    {
        start();
        m_form->openHelp();
        const QString page = m_form->helpWindow()->page()->toPlainText();
        for (const HelpKeyRow &row : helpKeyRows()) {
            // Each row's keys text and its description must each appear somewhere in the plain
            // text; their order and pairing are not checked.
            QVERIFY2(page.contains(keysText(row.key)), qPrintable(keysText(row.key)));
            QVERIFY2(page.contains(programKey(row.key).what), qPrintable(programKey(row.key).what));
        }
        for (const KeyWindow window : keyWindows())
            QVERIFY(page.contains(windowName(window)));
    }

    void helpPage_namesThisRunsFiles()
    {
        start();
        m_form->openHelp();
        const QString page = m_form->helpWindow()->page()->toPlainText();
        // Paths are sought in native separators; on failure the whole page is printed.
        QVERIFY2(page.contains(QDir::toNativeSeparators(m_form->records().path())),
                 qPrintable(page));
        QVERIFY(page.contains(QDir::toNativeSeparators(m_form->records().versions().folder())));
        // The kept board for the records' target must lie under this test's state path, so the
        // page names this run's files.
        const KeptBoard kept(m_form->records().target());
        QVERIFY(kept.path().startsWith(m_folder->statePath()));
        QVERIFY(page.contains(QDir::toNativeSeparators(kept.path())));
    }

    void f1_opensTheHelpFromEveryWindow_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("the main window") << "main";
        QTest::newRow("景品一覧") << "overview";
        QTest::newRow("記録の履歴") << "history";
        QTest::newRow("統計") << "stats";
        QTest::newRow("ヘルプ itself") << "help";
    }

    // F1 wherever the focus is in the window; Escape in the help closes it alone.
    void f1_opensTheHelpFromEveryWindow()
    {
        QFETCH(QString, from);
        start();
        QWidget *window = m_form.get();
        // "main" matches no branch and keeps the form as the window.
        if (from == QLatin1String("overview")) {
            m_form->openOverview();
            window = m_form->overview();
        } else if (from == QLatin1String("history")) {
            m_form->history().open();
            window = m_form->history().window();
        } else if (from == QLatin1String("stats")) {
            m_form->openStats();
            window = m_form->stats();
        } else if (from == QLatin1String("help")) {
            m_form->openHelp();
            window = m_form->helpWindow();
        }
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Waits until the focus is inside that window, so F1 is pressed from within it.
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == window);

        // For "help" the help is already open, and F1 there must leave it shown and focused.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        HelpWindow *help = m_form->helpWindow();
        QVERIFY(help);
        QTRY_VERIFY(help->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(help));
        QCOMPARE(help->windowTitle(), QStringLiteral("ヘルプ"));
        // Opening the help focuses its page, which is where Escape is pressed next.
        QTRY_COMPARE(QApplication::focusWidget(), help->page());
        QVERIFY(!help->page()->toPlainText().isEmpty());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!help->isVisible());
        QVERIFY(m_form->isVisible());
        // Escape closes the help alone: the form, and the window it was opened from, stay shown.
        if (window != help)
            QVERIFY(window->isVisible());
    }

    // Typing moves to the first place the words are; Enter to the next, then from the top again.
    void search_movesToTheWords()
    {
        start();
        m_form->openHelp();
        HelpWindow *help = m_form->helpWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(QApplication::focusWidget(), help->search());

        const QString words = QStringLiteral("記録の履歴");
        const QString page = help->page()->toPlainText();
        // The words must occur at least twice, or the Enter step would have nowhere to move.
        const int first = page.indexOf(words);
        const int second = page.indexOf(words, first + 1);
        QVERIFY(first >= 0 && second > first);
        // The search runs on each character typed, so after the last one the selection is the
        // first whole match.
        type(help->search(), words);
        QCOMPARE(help->page()->textCursor().selectedText(), words);
        QCOMPARE(help->page()->textCursor().selectionStart(), first);
        QTest::keyClick(help->search(), Qt::Key_Return);
        QCOMPARE(help->page()->textCursor().selectionStart(), second);
        // One Enter for each further occurrence brings the selection to the last one; the Enter
        // after the loop wraps back to the first.
        for (int found = page.indexOf(words, second + 1); found >= 0;
             found = page.indexOf(words, found + 1))
            QTest::keyClick(help->search(), Qt::Key_Return);
        QTest::keyClick(help->search(), Qt::Key_Return);
        QCOMPARE(help->page()->textCursor().selectionStart(), first);
        // The result label stays empty while the words are found.
        QVERIFY(help->searchResult()->text().isEmpty());

        // One more character makes the text absent; the result label then quotes the whole search
        // text.
        type(help->search(), QStringLiteral("ん"));
        QCOMPARE(help->searchResult()->text(), QStringLiteral("「記録の履歴ん」は見つかりません"));
    }

    // Shift+F1 and a click on the help label walk the hints; F1 opens ヘルプ and leaves them.
    void shiftF1AndClicks_cycleTheHints()
    {
        start();
        using namespace helptexts;
        QWidget *focused = m_form->board().panel(3);
        focused->setFocus(Qt::TabFocusReason);
        QTest::keyClick(focused, Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(m_form->helpLabel()->text(), DragBetweenPanels);
        realmouse::click(m_form.get(), realmouse::centreOf(m_form.get(), m_form->helpLabel()));
        QCOMPARE(m_form->helpLabel()->text(), RightClickTurnsOver);
        // F1 opens the help but leaves the label showing text 3, while HelpIndex drops to 0;
        // Shift+F1 from panel 0 afterwards gives text 1.
        QTest::keyClick(focused, Qt::Key_F1);
        QTRY_VERIFY(m_form->helpWindow() && m_form->helpWindow()->isVisible());
        QCOMPARE(m_form->helpLabel()->text(), RightClickTurnsOver);
        QCOMPARE(m_form->help().HelpIndex(), 0);
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        QTest::keyClick(m_form->board().panel(0), Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(m_form->helpLabel()->text(), DragFromPalette);
    }

    void start_withKeptBoard_saysCtrlZOnce_data()
    {
        QTest::addColumn<std::optional<Board::Faces>>("kept");
        QTest::addColumn<QString>("first");
        Board::Faces faceDown;
        faceDown.fill(Board::FaceDown);
        // Only a board with designs on it brings the Ctrl+Z note; an all face-down board, or none,
        // starts with text 1.
        QTest::newRow("a laid board")
            << std::optional(LaidBoard) << QStringLiteral("Ctrl+Z で前回の盤面に戻せます");
        QTest::newRow("a board face down") << std::optional(faceDown) << helptexts::DragFromPalette;
        QTest::newRow("no board kept")
            << std::optional<Board::Faces>() << helptexts::DragFromPalette;
    }

    // In place of the first hint, then the hints as ever.
    void start_withKeptBoard_saysCtrlZOnce()
    {
        QFETCH(std::optional<Board::Faces>, kept);
        QFETCH(QString, first);
        m_folder = std::make_unique<DataFolder>();
        // Written before the form starts, for the canonical path of the folder's prize file; write
        // gives a false result when it succeeds, hence the negation.
        if (kept)
            QVERIFY(!KeptBoard(QFileInfo(m_folder->filePath()).canonicalFilePath()).write(*kept));
        startForm(m_form, *m_folder, Shown::Active);
        QCOMPARE(m_form->helpLabel()->text(), first);
        // After the Ctrl+Z note, Shift+F1 gives text 2 just as after text 1: the note only takes
        // text 1's place.
        QTest::keyClick(m_form->board().panel(0), Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(m_form->helpLabel()->text(), helptexts::DragBetweenPanels);
        QTest::keyClick(m_form->board().panel(0), Qt::Key_F1, Qt::ShiftModifier);
        QTest::keyClick(m_form->board().panel(0), Qt::Key_F1, Qt::ShiftModifier);
        QCOMPARE(m_form->helpLabel()->text(), helptexts::DragFromPalette);
        // And what it said holds.
        m_form->undoStack().undo();
        QCOMPARE(m_form->board().faces() == LaidBoard, kept == LaidBoard);
    }

    // The keeper's notes as the help label shows them: the first of a version kept names Ctrl+H
    // in place of the version; later ones, and notes of no version, are shown as told.
    void keptVersionNotes_nameCtrlHOnce_data()
    {
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<QStringList>("shown");
        // Each note is built from a kept file's name; the shown lists expect historyKeyNote in its
        // place only the first time.
        const QString changed = keptChangedNote(QStringLiteral("changed-20261210-090000.ini"));
        const QString merged = keptBeforeMergeNote(QStringLiteral("before-merge-20261210.ini"));
        const QString unfinished = keptUnfinishedNote(QStringLiteral("after-20261210.ini"));
        QTest::newRow("another program's version, twice")
            << QStringList {changed, changed}
            << QStringList {keptChangedNote(historyKeyNote()), changed};
        QTest::newRow("before a merge, then another program's version")
            << QStringList {merged, changed}
            << QStringList {keptBeforeMergeNote(historyKeyNote()), changed};
        QTest::newRow("an unfinished save kept at the start")
            << QStringList {unfinished, merged}
            << QStringList {keptUnfinishedNote(historyKeyNote()), merged};
        // A note of no version does not use up the once: the first version note after it still
        // names Ctrl+H.
        QTest::newRow("a note of no version first")
            << QStringList {savedAgainNote(), changed, changed}
            << QStringList {savedAgainNote(), keptChangedNote(historyKeyNote()), changed};
        // A note that already names Ctrl+H is shown as told, and the version note after it keeps
        // its file name.
        QTest::newRow("a note that named Ctrl+H already")
            << QStringList {QStringLiteral("Data.ini がほかで変えられました。Ctrl+H "
                                           "の記録の履歴で見比べられます"),
                            changed}
            << QStringList {
                   QStringLiteral(
                       "Data.ini がほかで変えられました。Ctrl+H の記録の履歴で見比べられます"),
                   changed};
    }

    void keptVersionNotes_nameCtrlHOnce()
    {
        QFETCH(QStringList, told);
        QFETCH(QStringList, shown);
        start();
        for (int at = 0; at < told.size(); ++at) {
            // noteWanted is emitted straight on the records object, and the label is checked after
            // each note.
            emit m_form->records().noteWanted(told.at(at));
            QCOMPARE(m_form->helpLabel()->text(), shown.at(at));
        }
    }

    void contextMenus_holdTheWindowsWithTheirKeys_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("景品データ, right click") << "editor" << false;
        QTest::newRow("the prize list, right click") << "list" << false;
        QTest::newRow("the palette, right click") << "palette" << false;
        QTest::newRow("すべて裏返す, right click") << "turn-all" << false;
        QTest::newRow("a panel, menu key") << "panel" << true;
        QTest::newRow("a palette picture, menu key") << "picture" << true;
        QTest::newRow("a panel, Shift+F10") << "panel-shift-f10" << true;
        QTest::newRow("the prize list, Shift+F10") << "list-shift-f10" << true;
    }

    void contextMenus_holdTheWindowsWithTheirKeys()
    {
        QFETCH(QString, control);
        QFETCH(bool, byKeyboard);
        start();
        // "editor" is the frame holding the preview, and "palette" is the board's frame; the
        // shift-f10 keys reach the same controls as "panel" and "list" in the other way.
        const QHash<QString, QWidget *> controls {
            {"editor", m_form->editor().preview()->parentWidget()},
            {"list", m_form->editor().prizeList()},
            {"palette", m_form->board().boardFrame()},
            {"turn-all", m_form->board().turnOverButton()},
            {"panel", m_form->board().panel(6)},
            {"picture", m_form->board().paletteImage(9)},
            {"panel-shift-f10", m_form->board().panel(6)},
            {"list-shift-f10", m_form->editor().prizeList()},
        };
        QWidget *asked = controls.value(control);
        // What the menu offers, as it draws it, read while it is open; then 記録の履歴を開く is
        // picked.
        QStringList offered;
        // The zero-time timer fires once the menu is open and its event loop runs; it records the
        // drawn text of each action except separators, then picks the history action with Return
        // so the menu closes.
        QTimer::singleShot(0, this, [this, &offered] {
            QMenu *menu = m_form->contextMenus().openMenu();
            // With no menu open nothing is recorded, and the comparison below fails with an empty
            // list.
            if (!menu)
                return;
            QAction *history = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                offered << MenuText::of(menu, action);
                if (action == m_form->history().openAction())
                    history = action;
            }
            // Without the history action the menu is closed, so control returns and the
            // comparisons report what was offered.
            if (!history) {
                menu->close();
                return;
            }
            menu->setActiveAction(history);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        if (control.endsWith(QLatin1String("shift-f10"))) {
            asked->setFocus(Qt::TabFocusReason);
            QTest::keyClick(asked, Qt::Key_F10, Qt::ShiftModifier);
        } else if (byKeyboard) {
            // The menu key, as the platform turns it into a request for the menu.
            asked->setFocus(Qt::TabFocusReason);
            // A keyboard-reason context menu event at the control's centre, sent straight to the
            // focused control.
            QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, asked->rect().center());
            QCoreApplication::sendEvent(asked, &menuKey);
        } else {
            // Beside the controls in a frame, where the frame itself is.
            const bool frame
                = control == QLatin1String("palette") || control == QLatin1String("editor");
            // For the two frames, a point three pixels in from the bottom right corner, mapped
            // into the form, lands on the frame itself; other controls are clicked at their
            // centre.
            const QPoint at = frame
                ? asked->mapTo(m_form.get(), QPoint(asked->width() - 3, asked->height() - 3))
                : realmouse::centreOf(m_form.get(), asked);
            realmouse::click(m_form.get(), at, Qt::RightButton);
        }
        QStringList windows;
        // Each window action as its text, a tab and its shortcut in native text, the same shape
        // MenuText gives.
        for (QAction *action : m_form->windowActions())
            windows << action->text() + u'\t'
                    + action->shortcut().toString(QKeySequence::NativeText);
        QCOMPARE(windows,
                 QStringList({QStringLiteral("景品一覧を開く\tCtrl+F"),
                              QStringLiteral("記録の履歴を開く\tCtrl+H"),
                              QStringLiteral("統計を開く\tCtrl+T"),
                              QStringLiteral("ヘルプを開く\tF1")}));
        const bool inPrizeData
            = control == QLatin1String("editor") || control.startsWith(QLatin1String("list"));
        // Menus in the prize data frame put 名前を変える with F2 before the window actions.
        if (inPrizeData)
            windows.prepend(QStringLiteral("名前を変える\tF2"));
        QCOMPARE(offered, windows);
        // The history window shown proves the Return in the timer picked its action.
        QTRY_VERIFY(m_form->history().window() && m_form->history().window()->isVisible());
    }

    // Their right click does what it did, and opens no menu: a panel turns face down, a palette
    // picture is picked.
    void rightClick_onPanelOrPicture_opensNoMenu()
    {
        start();
        setUpBoard();
        // Set by the timer callback if a menu opens; the callback also closes it so the click
        // returns.
        bool menuOpened = false;
        const auto closeAnyMenu = [this, &menuOpened] {
            if (QMenu *menu = m_form->contextMenus().openMenu()) {
                menuOpened = true;
                menu->close();
            }
        };
        // Armed again before each right click, since a single-shot timer fires only once.
        QTimer::singleShot(0, this, closeAnyMenu);
        realmouse::click(m_form.get(), realmouse::centreOf(m_form.get(), m_form->board().panel(0)),
                         Qt::RightButton);
        // Panel 0 held design 12 in LaidBoard; the right click turns it face down.
        QCOMPARE(m_form->board().faces().at(0), Board::FaceDown);
        QTimer::singleShot(0, this, closeAnyMenu);
        realmouse::click(m_form.get(),
                         realmouse::centreOf(m_form.get(), m_form->board().paletteImage(17)),
                         Qt::RightButton);
        QCOMPARE(m_form->board().currentDesign(), 17);
        // Lets a timer still pending run before the check that no menu opened.
        QCoreApplication::processEvents();
        QVERIFY(!menuOpened);
    }

private:
    void start()
    {
        m_folder = std::make_unique<DataFolder>();
        // There is no init, so each test that needs a form calls this itself.
        startForm(m_form, *m_folder, Shown::Active);
    }

    void setUpBoard() { m_form->board().setFaces(LaidBoard); }

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(HelpWindowTest)
#include "tst_helpwindow.moc"
