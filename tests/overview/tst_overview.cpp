// The overview window beside the main window, driven as the user drives them: opened with Ctrl+F
// or from the prize data frame's context menu, searched by typing, sorted by a click on a column,
// a prize chosen with a double click or Enter, the list exported, the window closed. What counts
// is what the two windows show and what lands in the file.
#include "app/mainwindow.h"
#include "board/board.h"
#include "editor/prizeeditor.h"
#include "format/prizetable.h"
#include "overview/prizelistfilter.h"
#include "overview/prizelistmodel.h"
#include "overview/prizeoverview.h"
#include "widgets/commandbutton.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/picturecontrol.h"
#include "widgets/textbox.h"
#include "widgets/updown.h"

#include "cp932.h"
#include "datafolder.h"
#include "formmouse.h"
#include "helptexts.h"
#include "inputmethod.h"
#include "realmouse.h"
#include "startedform.h"

#include <QAccessible>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

using namespace tessaron;

namespace {

// How a prize is chosen in the overview.
enum class Choice { DoubleClick, Enter };

// What the user does in the main window while the overview is open.
enum class Step { AddGem, CountUp, RemoveFirst, Undo, Redo };

// A control of the prize data frame, for its context menu.
enum class Control {
    Frame,
    Preview,
    PrizeList,
    CountCaption,
    CountDisplay,
    CountSpinner,
    NewPrizeButton
};

// What the prize data frame shows and lets the user do.
struct EditorView
{
    qint64 picture = 0;
    QStringList items;
    int selectedRow = -1;
    QString count;
    QString help;
    bool newPrizeEnabled = false;
    bool spinnerEnabled = false;
    bool nameEntryEnabled = false;
    bool listFocused = false;

    bool operator==(const EditorView &other) const
    {
        return picture == other.picture && items == other.items && selectedRow == other.selectedRow
            && count == other.count && help == other.help
            && newPrizeEnabled == other.newPrizeEnabled && spinnerEnabled == other.spinnerEnabled
            && nameEntryEnabled == other.nameEntryEnabled && listFocused == other.listFocused;
    }
};

char *toString(const EditorView &view)
{
    // The two-string arg fills %4 and %5 in one pass, so a % sign inside the count or help text is
    // not read as another placeholder.
    return QTest::toString(
        QStringLiteral("picture %1, items %2, row %3, count %4, help %5, "
                       "newPrizeButton %6, countSpinner %7, nameEntry %8, list focused %9")
            .arg(view.picture)
            .arg(view.items.join(QLatin1Char('|')))
            .arg(view.selectedRow)
            .arg(view.count, view.help)
            .arg(view.newPrizeEnabled)
            .arg(view.spinnerEnabled)
            .arg(view.nameEntryEnabled)
            .arg(view.listFocused));
}

} // namespace

// Declaring the enums as metatypes lets them travel through QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(Step)
Q_DECLARE_METATYPE(Control)

class OverviewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The save dialog keeps its folders in Qt's settings; not in the user's.
        QStandardPaths::setTestModeEnabled(true);
    }

    // Each test starts on a fresh data folder and a freshly shown, active main window, then seeds
    // four prizes whose counts 3, 1, 2 and 4 make the total of 10 that several tests expect.
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        startForm(m_form, *m_folder, Shown::Active);
        // Design 12 (剣): Ruby sword 3, Shield 1; design 20 (金メダル): a, a gap, ｶﾞﾑ 4.
        seed(12, 0, QStringLiteral("Ruby sword"), 3);
        seed(12, 1, QStringLiteral("Shield"), 1);
        seed(20, 0, QStringLiteral("a"), 2);
        // Slot 1 of design 20 stays empty, so ｶﾞﾑ is the fourth overview row but sits in slot 2 of
        // its design; the choosing tests rely on that gap.
        seed(20, 2, QStringLiteral("ｶﾞﾑ"), 4);
    }

    void cleanup()
    {
        // The window goes before the folder it was started on, the reverse of the order init made
        // them in.
        m_form.reset();
        m_folder.reset();
    }

    void ctrlF_opensOverviewWithFocusInSearch()
    {
        // The overview is made only when first asked for, so before Ctrl+F the main window has
        // none.
        QVERIFY(!m_form->overview());
        QTest::keyClick(m_form.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(overview());
        QVERIFY(overview()->isVisible());
        QCOMPARE(overview()->windowTitle(), QStringLiteral("景品一覧"));
        QVERIFY(QTest::qWaitForWindowActive(overview()));
        QCOMPARE(QApplication::focusWidget(), overview()->search());
        QCOMPARE(shownNames(), (QStringList {"Ruby sword", "Shield", "a", "ｶﾞﾑ"}));
        QCOMPARE(shownColumn(PrizeListModel::DesignColumn),
                 (QStringList {"剣", "剣", "金メダル", "金メダル"}));
        QCOMPARE(shownColumn(PrizeListModel::CountColumn), (QStringList {"3", "1", "2", "4"}));
        // Four rows, and the total is 3 + 1 + 2 + 4 = 10.
        QCOMPARE(overview()->totals()->text(), QStringLiteral("4 件　獲得数の合計 10"));
    }

    void ctrlF_whileOpen_bringsItBackToTheSearch()
    {
        openOverview();
        QTest::keyClicks(overview()->search(), QStringLiteral("Ruby"));
        QTest::keyClick(overview()->search(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), overview()->table());
        activateMainWindow();
        QTest::keyClick(m_form.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowActive(overview()));
        QCOMPARE(QApplication::focusWidget(), overview()->search());
        // Coming back selects the whole search text, so the next keys typed replace the old search
        // instead of adding to it.
        QCOMPARE(overview()->search()->selectedText(), QStringLiteral("Ruby"));

        // Inside the overview too, from the table.
        overview()->table()->setFocus();
        // The overview answers Ctrl+F itself, so focus returns to the search without going through
        // the main window.
        QTest::keyClick(overview()->table(), Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), overview()->search());
        QCOMPARE(overview()->search()->selectedText(), QStringLiteral("Ruby"));
    }

    // prizesShown rows drop design 12 first, so the list, count and button carry a shown design
    // when right-clicked; the frame and preview rows are clicked with no design shown.
    void contextMenu_onPrizeDataFrame_opensOverview_data()
    {
        QTest::addColumn<Control>("control");
        QTest::addColumn<bool>("prizesShown");
        QTest::newRow("frame") << Control::Frame << false;
        QTest::newRow("preview") << Control::Preview << false;
        QTest::newRow("list") << Control::PrizeList << true;
        QTest::newRow("count caption") << Control::CountCaption << true;
        QTest::newRow("count") << Control::CountDisplay << true;
        QTest::newRow("spinner") << Control::CountSpinner << true;
        QTest::newRow("new-prize button") << Control::NewPrizeButton << true;
    }

    void contextMenu_onPrizeDataFrame_opensOverview()
    {
        QFETCH(Control, control);
        QFETCH(bool, prizesShown);
        if (prizesShown)
            dropDesignOnPreview(12);
        QStringList offered;
        // The entry is picked by its bare text; the shortcut suffix appears only in the offered
        // list.
        pickFromContextMenu(pointOn(control), offered, QStringLiteral("景品一覧を開く"));
        // The same five entries are offered, in this order, whichever of the frame's controls was
        // hit.
        QCOMPARE(offered,
                 (QStringList {
                     QStringLiteral("名前を変える\tF2"), QStringLiteral("景品一覧を開く\tCtrl+F"),
                     QStringLiteral("記録の履歴を開く\tCtrl+H"),
                     QStringLiteral("統計を開く\tCtrl+T"), QStringLiteral("ヘルプを開く\tF1")}));
        QVERIFY(overview() && overview()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(overview()));
        QCOMPARE(QApplication::focusWidget(), overview()->search());
    }

    void contextMenu_onNameEntry_isItsEditMenu()
    {
        dropDesignOnPreview(12);
        click(editor().newPrizeButton());
        QStringList offered;
        // An empty pick closes the menu without choosing, so the test only reads what the name
        // entry offers.
        pickFromContextMenu(realmouse::centreOf(m_form.get(), editor().nameEntry()), offered, {});
        QVERIFY(!offered.isEmpty());
        QVERIFY2(std::none_of(offered.begin(), offered.end(),
                              [](const QString &text) { return text.startsWith("景品一覧"); }),
                 qPrintable(offered.join(QLatin1Char('|'))));
        // Because nothing was picked, no overview was ever made and overview() is still null.
        QVERIFY(!overview());
    }

    // Matching folds width, kana kind and letter case: ｶﾞ, ガム and が all find ｶﾞﾑ, and ＲＵＢＹ finds
    // Ruby sword; the design name 剣 matches both of its prizes, 3 + 1 = 4.
    void search_filtersAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("totals");
        QTest::newRow("half-width kana") << QStringLiteral("ｶﾞ") << QStringList {"ｶﾞﾑ"}
                                         << QStringLiteral("1 件　獲得数の合計 4");
        QTest::newRow("katakana") << QStringLiteral("ガム") << QStringList {"ｶﾞﾑ"}
                                  << QStringLiteral("1 件　獲得数の合計 4");
        QTest::newRow("hiragana") << QStringLiteral("が") << QStringList {"ｶﾞﾑ"}
                                  << QStringLiteral("1 件　獲得数の合計 4");
        QTest::newRow("full-width latin")
            << QStringLiteral("ＲＵＢＹ") << QStringList {"Ruby sword"}
            << QStringLiteral("1 件　獲得数の合計 3");
        QTest::newRow("design name") << QStringLiteral("剣") << QStringList {"Ruby sword", "Shield"}
                                     << QStringLiteral("2 件　獲得数の合計 4");
        QTest::newRow("nothing found")
            << QStringLiteral("zzz") << QStringList {} << QStringLiteral("0 件　獲得数の合計 0");
    }

    void search_filtersAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QFETCH(QString, totals);
        openOverview();
        typeIn(overview()->search(), typed);
        QCOMPARE(shownNames(), found);
        QCOMPARE(overview()->totals()->text(), totals);
        // Clearing the search brings back all four rows and the full total of 10.
        overview()->search()->clear();
        QCOMPARE(shownNames().size(), 4);
        QCOMPARE(overview()->totals()->text(), QStringLiteral("4 件　獲得数の合計 10"));
    }

    void headerClick_sortsByThatColumn()
    {
        // Gem is on design 9, so it comes first in the initial order, which is by design and then
        // by slot.
        seed(9, 0, QStringLiteral("Gem"), 10);
        openOverview();
        QCOMPARE(shownNames(), (QStringList {"Gem", "Ruby sword", "Shield", "a", "ｶﾞﾑ"}));
        // Counts sort as numbers: 1, 2, 3, 4, 10, where text order would put "10" before "2".
        clickHeader(PrizeListModel::CountColumn);
        QCOMPARE(shownColumn(PrizeListModel::CountColumn),
                 (QStringList {"1", "2", "3", "4", "10"}));
        // A second click on the same header reverses the order.
        clickHeader(PrizeListModel::CountColumn);
        QCOMPARE(shownColumn(PrizeListModel::CountColumn),
                 (QStringList {"10", "4", "3", "2", "1"}));
        // Names sort without regard to case: "a" comes before "Gem", although in plain code-point
        // order "G" sorts before "a".
        clickHeader(PrizeListModel::NameColumn);
        QCOMPARE(shownNames(), (QStringList {"a", "Gem", "Ruby sword", "Shield", "ｶﾞﾑ"}));
        // Sorting by design gives the first order back; within a design the rows here also come in
        // slot order.
        clickHeader(PrizeListModel::DesignColumn);
        QCOMPARE(shownNames(), (QStringList {"Gem", "Ruby sword", "Shield", "a", "ｶﾞﾑ"}));
    }

    // row is the overview row and slot is the row expected in the frame's list; the rows behind a
    // gap choose ｶﾞﾑ, overview row 3 but slot 2, and design 30 sorts after design 20, so the
    // seeded prize leaves these rows unchanged.
    void choosingPrize_showsItAsDropAndClickDo_data()
    {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("slot");
        QTest::newRow("double click") << Choice::DoubleClick << 12 << 1 << 1;
        QTest::newRow("enter") << Choice::Enter << 12 << 1 << 1;
        QTest::newRow("double click behind a gap") << Choice::DoubleClick << 20 << 3 << 2;
        QTest::newRow("enter behind a gap") << Choice::Enter << 20 << 3 << 2;
    }

    void choosingPrize_showsItAsDropAndClickDo()
    {
        QFETCH(Choice, choice);
        QFETCH(int, design);
        QFETCH(int, row);
        QFETCH(int, slot);
        // The frame shows another list, an entry selected, the name entry open.
        seed(30, 0, QStringLiteral("other"), 7);
        // Puts the frame in a state unlike the one expected: another design, an item selected and
        // the name entry open, so choosing must replace all of it.
        const auto showOtherList = [this] {
            dropDesignOnPreview(30);
            clickItem(0);
            click(editor().newPrizeButton());
        };
        showOtherList();
        openOverview();
        // The undo stack size is kept, so the test can show below that choosing a prize adds no
        // step.
        const int steps = m_form->undoStack().count();

        if (choice == Choice::DoubleClick) {
            doubleClickRow(row);
        } else {
            // Enter is pressed in the table, so the test first tabs there from the search and then
            // selects the row.
            QTest::keyClick(overview()->search(), Qt::Key_Tab);
            overview()->table()->selectRow(row);
            QTest::keyClick(overview()->table(), Qt::Key_Return);
        }
        // Choosing a prize hands activation back to the main window.
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        const EditorView chosen = editorView();
        QCOMPARE(chosen.selectedRow, slot);
        QCOMPARE(m_form->undoStack().count(), steps);

        // The same design and slot are reached by hand from the same starting state; every
        // EditorView field must match what choosing produced.
        showOtherList();
        dropDesignOnPreview(design);
        clickItem(slot);
        QCOMPARE(chosen, editorView());
    }

    // Adding Gem to design 12 puts it after Shield and gives 3 + 1 + 1 + 2 + 4 = 11; counting Ruby
    // sword up from 3 to 4 also gives 11; removing Ruby sword leaves 1 + 2 + 4 = 7 over three
    // rows.
    void mainWindowChanges_showAtOnce_data()
    {
        QTest::addColumn<QList<Step>>("steps");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<QString>("totals");
        QTest::newRow("add") << QList<Step> {Step::AddGem}
                             << QStringList {"Ruby sword", "Shield", "Gem", "a", "ｶﾞﾑ"}
                             << QStringList {"3", "1", "1", "2", "4"}
                             << QStringLiteral("5 件　獲得数の合計 11");
        QTest::newRow("count") << QList<Step> {Step::CountUp}
                               << QStringList {"Ruby sword", "Shield", "a", "ｶﾞﾑ"}
                               << QStringList {"4", "1", "2", "4"}
                               << QStringLiteral("4 件　獲得数の合計 11");
        QTest::newRow("remove") << QList<Step> {Step::RemoveFirst}
                                << QStringList {"Shield", "a", "ｶﾞﾑ"} << QStringList {"1", "2", "4"}
                                << QStringLiteral("3 件　獲得数の合計 7");
        QTest::newRow("undo removal")
            << QList<Step> {Step::RemoveFirst, Step::Undo}
            << QStringList {"Ruby sword", "Shield", "a", "ｶﾞﾑ"} << QStringList {"3", "1", "2", "4"}
            << QStringLiteral("4 件　獲得数の合計 10");
        QTest::newRow("redo removal")
            << QList<Step> {Step::RemoveFirst, Step::Undo, Step::Redo}
            << QStringList {"Shield", "a", "ｶﾞﾑ"} << QStringList {"1", "2", "4"}
            << QStringLiteral("3 件　獲得数の合計 7");
        QTest::newRow("undo count")
            << QList<Step> {Step::CountUp, Step::Undo}
            << QStringList {"Ruby sword", "Shield", "a", "ｶﾞﾑ"} << QStringList {"3", "1", "2", "4"}
            << QStringLiteral("4 件　獲得数の合計 10");
        QTest::newRow("undo add") << QList<Step> {Step::AddGem, Step::Undo}
                                  << QStringList {"Ruby sword", "Shield", "a", "ｶﾞﾑ"}
                                  << QStringList {"3", "1", "2", "4"}
                                  << QStringLiteral("4 件　獲得数の合計 10");
        QTest::newRow("redo add") << QList<Step> {Step::AddGem, Step::Undo, Step::Redo}
                                  << QStringList {"Ruby sword", "Shield", "Gem", "a", "ｶﾞﾑ"}
                                  << QStringList {"3", "1", "1", "2", "4"}
                                  << QStringLiteral("5 件　獲得数の合計 11");
    }

    void mainWindowChanges_showAtOnce()
    {
        QFETCH(QList<Step>, steps);
        QFETCH(QStringList, names);
        QFETCH(QStringList, counts);
        QFETCH(QString, totals);
        openOverview();
        // The user has picked ｶﾞﾑ in the overview; it stays picked.
        overview()->table()->selectRow(3);
        // Design 12 is dropped so the frame edits Ruby sword and Shield, not the prize selected in
        // the overview.
        dropDesignOnPreview(12);
        for (const Step step : steps) {
            switch (step) {
            case Step::AddGem:
                click(editor().newPrizeButton());
                editor().nameEntry()->setText(QStringLiteral("Gem"));
                // Return in the name entry commits the typed name as a new prize with count 1,
                // going by the "add" row.
                QTest::keyClick(editor().nameEntry(), Qt::Key_Return);
                break;
            case Step::CountUp:
                clickItem(0);
                // The click hits the centre of the spinner's up arrow, mapped into main window
                // coordinates, and raises the count of the item clicked just before.
                realmouse::click(
                    m_form.get(),
                    editor().countSpinner()->mapTo(
                        m_form.get(), editor().countSpinner()->upArrowRect().center()));
                break;
            case Step::RemoveFirst:
                clickItem(0);
                QTest::keyClick(editor().prizeList(), Qt::Key_Delete);
                break;
            case Step::Undo:
                // As a user would, the main window is made active before the undo and redo
                // shortcuts are pressed.
                activateMainWindow();
                QTest::keyClick(editor().prizeList(), Qt::Key_Z, Qt::ControlModifier);
                break;
            case Step::Redo:
                activateMainWindow();
                QTest::keyClick(editor().prizeList(), Qt::Key_Y, Qt::ControlModifier);
                break;
            }
        }
        // The overview must show the change with no further step, whatever was done in the main
        // window.
        QCOMPARE(shownNames(), names);
        QCOMPARE(shownColumn(PrizeListModel::CountColumn), counts);
        QCOMPARE(overview()->totals()->text(), totals);
        const QModelIndexList picked
            = overview()->table()->selectionModel()->selectedRows(PrizeListModel::NameColumn);
        QCOMPARE(picked.size(), 1);
        QCOMPARE(picked.first().data().toString(), QStringLiteral("ｶﾞﾑ"));
    }

    void tab_goesFromSearchToTableToExport()
    {
        openOverview();
        QCOMPARE(QApplication::focusWidget(), overview()->search());
        // Tab goes from the search to the table, then to the export button, and then wraps back to
        // the search.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), overview()->table());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), overview()->exportButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), overview()->search());
    }

    void screenReaders_hearJapaneseNames()
    {
        openOverview();
        const auto name = [](QWidget *widget) {
            return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
        };
        QCOMPARE(name(overview()), QStringLiteral("景品一覧"));
        QCOMPARE(name(overview()->search()), QStringLiteral("景品の検索"));
        QCOMPARE(name(overview()->table()), QStringLiteral("景品一覧表"));
        // The totals label's accessible name is its own text, and its role is Notification.
        QCOMPARE(name(overview()->totals()), QStringLiteral("4 件　獲得数の合計 10"));
        QCOMPARE(QAccessible::queryAccessibleInterface(overview()->totals())->role(),
                 QAccessible::Notification);
        QCOMPARE(name(overview()->exportButton()), QStringLiteral("CSV に書き出す…"));
    }

    void escape_closesOverview_data()
    {
        QTest::addColumn<bool>("inTable");
        QTest::newRow("from the search") << false;
        QTest::newRow("from the table") << true;
    }

    void escape_closesOverview()
    {
        QFETCH(bool, inTable);
        openOverview();
        typeIn(overview()->search(), QStringLiteral("剣"));
        if (inTable)
            QTest::keyClick(overview()->search(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Escape only hides the overview; overview() is still non-null, which is why isVisible can
        // be asked.
        QVERIFY(!overview()->isVisible());
        QVERIFY(m_form->isVisible());
    }

    void closing_takesOverviewAlongAndEndsProgram_data()
    {
        QTest::addColumn<bool>("stopSignal");
        QTest::newRow("closed by the user") << false;
        QTest::newRow("stop signal") << true;
    }

    void closing_takesOverviewAlongAndEndsProgram()
    {
        QFETCH(bool, stopSignal);
        // Both ways of closing must also close the overview and let exec return 0.
        openOverview();
        // The program's event loop runs until the last window that ends it has closed.
        bool timedOut = false;
        // A zero timer runs once exec below has started the event loop, so the close happens
        // inside the loop it must end.
        QTimer::singleShot(0, m_form.get(), [&] {
            if (stopSignal)
                m_form->closeUnattended();
            else
                m_form->close();
        });
        // After five seconds the loop is ended with code 1 and timedOut is set, so a window left
        // open fails the test instead of hanging it.
        QTimer::singleShot(5000, qApp, [&timedOut] {
            timedOut = true;
            QApplication::exit(1);
        });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!timedOut);
        QVERIFY(!overview()->isVisible());
    }

    void closingOverview_leavesMainWindowOpen()
    {
        openOverview();
        QTest::keyClick(overview()->search(), Qt::Key_Escape);
        QVERIFY(m_form->isVisible());
        activateMainWindow();
        QTest::keyClick(m_form.get(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(overview()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(overview()));
    }

    // Pressed with the mouse, or with Enter where it has the focus, as in a dialog.
    void exportButton_writesCsvWhereTheDialogSays_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("clicked") << false;
        QTest::newRow("Enter on the focused button") << true;
    }

    void exportButton_writesCsvWhereTheDialogSays()
    {
        QFETCH(bool, byEnter);
        // Design 9 sorts first, so this name and the slot below lead the export; its leading = is
        // written with a ' in front.
        seed(9, 0, QStringLiteral("=1+1"), 1);
        // A lead byte without its trail byte, from a file.
        setUpRecords(*m_form,
                     [&](PrizeTable &table) { table.setSlot(9, 1, QByteArray("x\x81"), 2); });
        openOverview();
        // The export writes every prize, whatever the search shows.
        QTest::keyClicks(overview()->search(), QStringLiteral("Shield"));
        QTemporaryDir folder;
        QString asked;
        // Queued before the button is pressed, this runs inside the file dialog's modal loop: it
        // records the suggested file, checks that the dialog saves, and accepts a name in the
        // temporary folder.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            // Without a modal file dialog nothing is recorded, and the check on asked below fails.
            if (!dialog)
                return;
            asked = dialog->selectedFiles().value(0);
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            // The name is given without an extension; the file read below is prizes.csv.
            dialog->selectFile(folder.filePath(QStringLiteral("prizes")));
            static_cast<QDialog *>(dialog)->accept();
        });
        if (byEnter) {
            overview()->exportButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(overview()->exportButton(), Qt::Key_Return);
        } else {
            realmouse::click(overview(),
                             realmouse::centreOf(overview(), overview()->exportButton()));
        }
        // The suggested file name is 景品一覧.csv, whatever folder the dialog starts in.
        QVERIFY2(asked.endsWith(QStringLiteral("/景品一覧.csv")), qPrintable(asked));
        QFile written(folder.filePath(QStringLiteral("prizes.csv")));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // All six prizes come out in design order 9, 12, 20, each line ended by CR LF, although
        // the search shows only Shield; the broken byte after x arrives as a replacement
        // character.
        QCOMPARE(written.readAll(),
                 QByteArray("\xEF\xBB\xBF")
                     + QStringLiteral("絵柄,景品名,獲得数\r\n"
                                      "宝石,'=1+1,1\r\n"
                                      "宝石,x\uFFFD,2\r\n"
                                      "剣,Ruby sword,3\r\n"
                                      "剣,Shield,1\r\n"
                                      "金メダル,a,2\r\n"
                                      "金メダル,ｶﾞﾑ,4\r\n")
                           .toUtf8());
    }

    void exportTo_unwritablePlace_saysWhy()
    {
        openOverview();
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("missing/prizes.csv"));
        // Because the subfolder does not exist, exportTo returns a message instead of writing; the
        // message begins with the path and the file is not created.
        const auto failure = overview()->exportTo(path);
        QVERIFY(failure);
        QVERIFY2(failure->startsWith(path + QStringLiteral(" に書き出せませんでした（")),
                 qPrintable(*failure));
        QVERIFY(!QFile::exists(path));
    }

private:
    PrizeEditor &editor() const { return m_form->editor(); }
    PrizeOverview *overview() const { return m_form->overview(); }

    // Two record changes: the name is stored in its cp932 form, and the count is narrowed to
    // quint8, so it must lie in 0 to 255.
    void seed(int design, int slot, const QString &name, int count)
    {
        setUpRecords(*m_form,
                     [&](PrizeTable &table) { table.storeEntry(design, slot, cp932(name)); });
        setUpRecords(*m_form,
                     [&](PrizeTable &table) { table.setCount(design, slot, quint8(count)); });
    }

    // As a click on its title bar does.
    void activateMainWindow()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    void openOverview()
    {
        // Opened directly rather than by Ctrl+F, for tests that are not about how the overview is
        // opened.
        m_form->openOverview();
        QVERIFY(QTest::qWaitForWindowActive(overview()));
    }

    // Reads through the table's own model, so rows come in the order shown after sorting and
    // searching, not in stored order.
    QStringList shownColumn(int column) const
    {
        const QAbstractItemModel *shown = overview()->table()->model();
        QStringList texts;
        for (int row = 0; row < shown->rowCount(); ++row)
            texts << shown->index(row, column).data().toString();
        return texts;
    }

    QStringList shownNames() const { return shownColumn(PrizeListModel::NameColumn); }

    // The centre of the row's name cell, mapped from the table's viewport into overview
    // coordinates.
    QPoint rowPoint(int row) const
    {
        QTableView *table = overview()->table();
        const QRect cell
            = table->visualRect(table->model()->index(row, PrizeListModel::NameColumn));
        return table->viewport()->mapTo(overview(), cell.center());
    }

    // Events go to the overview's window with overview coordinates; a single click comes before
    // the double click so the row gets the press and release a real double click starts with.
    void doubleClickRow(int row)
    {
        QWindow *window = overview()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, rowPoint(row));
        QTest::mouseDClick(window, Qt::LeftButton, {}, rowPoint(row));
    }

    // The point is the middle of the column's header section, horizontally and vertically, mapped
    // into overview coordinates.
    void clickHeader(int column)
    {
        QHeaderView *header = overview()->table()->horizontalHeader();
        const QPoint centre(header->sectionViewportPosition(column)
                                + header->sectionSize(column) / 2,
                            header->height() / 2);
        realmouse::click(overview(), header->viewport()->mapTo(overview(), centre));
    }

    // These helpers act at positions within the main window, the same way the user's mouse would.
    void click(QWidget *control) { formmouse::click(*m_form, control); }
    QPoint centreOf(QWidget *control) const { return formmouse::centreOf(*m_form, control); }
    void dropDesignOnPreview(int design) { formmouse::dropDesignOnPreview(*m_form, design); }
    void clickItem(int row) { formmouse::clickItem(*m_form, row); }

    // Gives the main window point where pickFromContextMenu right-clicks for each frame control.
    QPoint pointOn(Control control) const
    {
        switch (control) {
        case Control::Frame:
            // Below the preview, inside the frame's border.
            return editor().mapTo(m_form.get(), QPoint(12, editor().height() - 6));
        case Control::Preview:
            return centreOf(editor().preview());
        case Control::PrizeList:
            return centreOf(editor().prizeList());
        case Control::CountCaption:
            return centreOf(editor().countCaption());
        case Control::CountDisplay:
            return centreOf(editor().countDisplay());
        case Control::CountSpinner:
            return centreOf(editor().countSpinner());
        case Control::NewPrizeButton:
            return centreOf(editor().newPrizeButton());
        }
        return {};
    }

    // Right-clicks at a point of the main window; lists what the context menu offers, then picks
    // the entry of that text (none: closes the menu).
    void pickFromContextMenu(QPoint at, QStringList &offered, const QString &pick)
    {
        // Scheduled before the right click, so it runs in the event loop that shows the menu; it
        // finds the menu as the active popup and does nothing if there is none.
        QTimer::singleShot(0, this, [&offered, pick] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            QAction *picked = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->isSeparator())
                    continue;
                QString text = action->text();
                // Offered texts carry the shortcut after a tab, but the pick below is compared
                // with the bare text.
                if (!action->shortcut().isEmpty())
                    text += QLatin1Char('\t') + action->shortcut().toString();
                offered << text;
                if (action->text() == pick)
                    picked = action;
            }
            if (picked) {
                // The entry is made current and triggered with Return, as the keyboard would
                // choose it.
                menu->setActiveAction(picked);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        realmouse::click(m_form.get(), at, Qt::RightButton);
    }

    // Takes a snapshot of everything the frame shows, so two moments can be compared field by
    // field.
    EditorView editorView() const
    {
        EditorView view;
        // The preview picture's cacheKey stands for the picture itself, so a plain integer
        // comparison tells whether both moments show the same pixmap.
        view.picture = editor().preview()->picture().cacheKey();
        for (int row = 0; row < editor().prizeList()->count(); ++row)
            view.items << editor().prizeList()->item(row)->text();
        view.selectedRow = editor().prizeList()->selectedRow();
        view.count = editor().countDisplay()->text();
        view.help = m_form->helpLabel()->text();
        view.newPrizeEnabled = editor().newPrizeButton()->isEnabled();
        view.spinnerEnabled = editor().countSpinner()->isEnabled();
        view.nameEntryEnabled = editor().nameEntry()->isEnabled();
        view.listFocused = editor().prizeList()->hasFocus();
        return view;
    }

    // Declared before the window, so destruction also removes the window first.
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(OverviewTest)
#include "tst_overview.moc"
