// The window 記録の履歴 beside the main window, driven as the user drives them: opened with Ctrl+H
// from the main window, from 景品一覧 and from the prize data frame's menu; its versions newest
// first with what differs from today's records, the differences of the chosen version searched,
// brought in row by row or as a whole, each one step of the main window's undo, saved as any
// change; another program's change noticed while the window is open; sync tools' conflict copies
// beside the file told of, listed and brought in, then kept among the versions, never a link or
// another user's file. What counts is what the windows show and what lands in the files.
#include "app/mainwindow.h"
#include "app/recordhistory.h"
#include "designs/searchkeysfilter.h"
#include "editor/prizeeditor.h"
#include "format/prizefileformat.h"
#include "history/differencemodel.h"
#include "history/historytexts.h"
#include "history/historywindow.h"
#include "history/versionlistmodel.h"
#include "overview/prizeoverview.h"
#include "records/prizerecords.h"
#include "storage/durablefile.h"
#include "storage/recordkeeper.h"
#include "widgets/label.h"
#include "widgets/listbox.h"

#include "cp932.h"
#include "datafolder.h"
#include "filebytes.h"
#include "inputmethod.h"
#include "manualclock.h"
#include "realmouse.h"
#include "startedform.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QUndoStack>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessaron;

namespace {

struct Record
{
    int design;
    int slot;
    const char *name; // UTF-8
    int count;
};

PrizeTable tableOf(std::initializer_list<Record> records)
{
    PrizeTable table;
    for (const Record &record : records)
        table.setSlot(record.design, record.slot, cp932(QString::fromUtf8(record.name)),
                      quint8(record.count));
    return table;
}

QByteArray bytesOf(const PrizeTable &table)
{
    return PrizeFileFormat::encode(table);
}

// today()'s records: 剣 (12) Ruby sword 3, Shield 1; 金メダル (20) ガム 2.
PrizeTable today()
{
    return tableOf({{12, 0, "Ruby sword", 3}, {12, 1, "Shield", 1}, {20, 0, "ガム", 2}});
}

// The records before a run's changes: Ruby sword counted since, Axe removed, Shield added.
PrizeTable opened()
{
    return tableOf({{12, 0, "Ruby sword", 1}, {12, 1, "Axe", 2}, {20, 0, "ガム", 2}});
}

// Another program's version: ガム counted since.
PrizeTable changed()
{
    return tableOf({{12, 0, "Ruby sword", 3}, {12, 1, "Shield", 1}, {20, 0, "ガム", 5}});
}

// The rows of a table as the view shows them, each row's cells joined by "|".
QStringList rowsOf(const QTableView *view)
{
    const QAbstractItemModel *model = view->model();
    QStringList rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

void setModified(const QString &path, const QDateTime &when)
{
    const timespec time {when.toSecsSinceEpoch(), 0};
    const timespec times[2] = {time, time};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

// A sync tool's conflict copy: today()'s records and two prizes of the other machine's, 剣 Axe 2
// and 金メダル Gum 7.
PrizeTable copysRecords()
{
    return tableOf({{12, 0, "Ruby sword", 3},
                    {12, 1, "Shield", 1},
                    {12, 2, "Axe", 2},
                    {20, 0, "ガム", 2},
                    {20, 1, "Gum", 7}});
}

// When the copies were made, as their names tell and as their files were written.
const QDateTime CopyTime(QDate(2026, 12, 5), QTime(10, 15));

const QString Coming = QStringLiteral("計算中…");

const QString CopiesNote = QStringLiteral("Data.ini の競合コピーがあります。Ctrl+H で取り込めます");

} // namespace

class HistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        QVERIFY(writeBytes(m_folder->filePath(), bytesOf(today())));
        const QString versions = m_folder->filePath() + QStringLiteral(".versions/");
        QVERIFY(QDir().mkdir(versions));
        QVERIFY(
            writeBytes(versions + QStringLiteral("opened-20261210-090000.ini"), bytesOf(opened())));
        QVERIFY(writeBytes(versions + QStringLiteral("changed-20261211-120000.ini"),
                           bytesOf(changed())));
        QVERIFY(writeBytes(versions + QStringLiteral("damaged-20261212-080000.ini"),
                           "\r\n" + bytesOf(today())));
        // The backup of an earlier version of the program, beside the file: no prizes at all.
        const QString backup = m_folder->filePath() + QStringLiteral(".bak");
        QVERIFY(writeBytes(backup, bytesOf(PrizeTable())));
        setModified(backup, QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        m_clock = std::make_unique<ManualClock>();
        startForm(m_form, *m_folder, Shown::Active, m_clock.get());
    }

    void cleanup()
    {
        m_form.reset();
        m_clock.reset();
        m_folder.reset();
    }

    void ctrlH_listsTheVersionsNewestFirst()
    {
        QVERIFY(!m_form->history().window());
        openHistory();
        QCOMPARE(history()->windowTitle(), QStringLiteral("記録の履歴"));
        QTRY_COMPARE_WITH_TIMEOUT(
            rowsOf(history()->versionList()),
            (QStringList {"2026/12/12 08:00:00|読めないファイル|読めません",
                          "2026/12/11 12:00:00|ほかで変更|獲得数 1",
                          "2026/12/10 09:00:00|変更前|追加 1・削除 1・獲得数 1",
                          "2026/12/01 09:00:00|予備|追加 3"}),
            10000);
        QVERIFY2(history()->folderLabel()->text().contains(
                     QDir::toNativeSeparators(m_folder->filePath() + QStringLiteral(".versions"))),
                 qPrintable(history()->folderLabel()->text()));
        // The newest is chosen, with the focus in the list; it cannot be read.
        QVERIFY(QTest::qWaitForWindowActive(history()));
        QCOMPARE(QApplication::focusWidget(), history()->versionList());
        QCOMPARE(history()->versionList()->currentIndex().row(), 0);
        QCOMPARE(rowsOf(history()->differenceList()), QStringList());
        QCOMPARE(history()->totals()->text(), QStringLiteral("この版は読めません"));
        QVERIFY(!history()->restoreButton()->isEnabled());
        QVERIFY(!history()->bringInButton()->isEnabled());
    }

    // Each difference record by record: the design, the prize, what differs, the count then and
    // now; a screen reader hears the row whole.
    void chosenVersion_showsItsDifferencesRecordByRecord()
    {
        openHistory();
        chooseVersion(2);
        QCOMPARE(rowsOf(history()->differenceList()),
                 (QStringList {"剣|Ruby sword|獲得数|1|3", "剣|Axe|削除|2|", "剣|Shield|追加||1"}));
        const QModelIndex first = history()->differenceList()->model()->index(1, 0);
        QCOMPARE(first.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("剣、Axe、削除、その版 2、今 なし"));
        QVERIFY(!first.data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(history()->versionList()->model()->index(2, 1).data(Qt::AccessibleTextRole),
                 QVariant(QStringLiteral("2026/12/10 09:00:00、変更前、追加 1・削除 1・獲得数 1")));
        QCOMPARE(history()->totals()->text(), QStringLiteral("違い 3 件"));
        QVERIFY(history()->restoreButton()->isEnabled());
        QVERIFY(!history()->bringInButton()->isEnabled());
    }

    void search_narrowsTheDifferences_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("totals");
        QTest::newRow("a prize name") << QStringLiteral("axe") << QStringList {"剣|Axe|削除|2|"}
                                      << QStringLiteral("違い 1 件");
        QTest::newRow("full-width latin")
            << QStringLiteral("ｓｈｉｅｌｄ") << QStringList {"剣|Shield|追加||1"}
            << QStringLiteral("違い 1 件");
        QTest::newRow("a design name and a word")
            << QStringLiteral("剣 ruby") << QStringList {"剣|Ruby sword|獲得数|1|3"}
            << QStringLiteral("違い 1 件");
        QTest::newRow("nothing found")
            << QStringLiteral("ガム") << QStringList() << QStringLiteral("違い 0 件");
    }

    void search_narrowsTheDifferences()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QFETCH(QString, totals);
        openHistory();
        chooseVersion(2);
        typeIn(history()->search(), typed);
        QCOMPARE(rowsOf(history()->differenceList()), found);
        QCOMPARE(history()->totals()->text(), totals);
    }

    // A name of thousands of characters shows its start, whole in its tooltip and to a screen
    // reader, and a search finds it by its end.
    void longName_isShownByItsStartAndFoundByItsEnd()
    {
        const QString name = QString(3000, u'あ') + QStringLiteral("ルビー");
        DifferenceModel differences;
        differences.setDifferences({RecordDifference {RecordDifference::Kind::Removed, 12,
                                                      cp932(name), 3, std::nullopt, std::nullopt}});
        const QModelIndex shown = differences.index(0, DifferenceModel::NameColumn);
        QCOMPARE(shown.data().toString(), QString(500, u'あ') + QStringLiteral("…"));
        QCOMPARE(shown.data(Qt::ToolTipRole).toString(), name);
        QVERIFY(shown.data(Qt::AccessibleTextRole).toString().contains(name));
        SearchKeysFilter found;
        found.setSourceModel(&differences);
        found.setSearch(QStringLiteral("るびー"));
        QCOMPARE(found.rowCount(), 1);
        found.setSearch(QStringLiteral("ケーキ"));
        QCOMPARE(found.rowCount(), 0);
    }

    // Chosen rows brought in: the prize removed since comes back after the last entry of its
    // design with the version's count, a count takes the version's number, and a prize added
    // since stays. One step of the main window's undo, saved as any change.
    void bringIn_chosenRows_isOneStepOfUndo()
    {
        openHistory();
        chooseVersion(2);
        for (int row = 0; row < 3; ++row)
            clickDifference(row, row == 0 ? Qt::NoModifier : Qt::ControlModifier);
        QVERIFY(history()->bringInButton()->isEnabled());
        const QByteArray before = m_folder->bytes();
        realmouse::click(history(), realmouse::centreOf(history(), history()->bringInButton()));

        const PrizeTable brought = tableOf({{12, 0, "Ruby sword", 1},
                                            {12, 1, "Shield", 1},
                                            {12, 2, "Axe", 2},
                                            {20, 0, "ガム", 2}});
        QCOMPARE(m_form->prizeTable(), brought);
        QVERIFY(savedAs(bytesOf(brought)));
        QCOMPARE(m_form->helpLabel()->text(), broughtInNote(0));
        // The main window shows the first prize brought in.
        QCOMPARE(m_form->editor().shownDesign(), std::optional<int>(12));
        QCOMPARE(m_form->editor().prizeList()->selectedRow(), 0);
        // What is left of the differences: the prize added since.
        QCOMPARE(rowsOf(history()->differenceList()), QStringList {"剣|Shield|追加||1"});
        QCOMPARE(history()->versionList()->model()->index(2, 2).data().toString(),
                 QStringLiteral("追加 1"));

        // Undone and redone where the user is, in 記録の履歴.
        QTest::keyClick(history(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_form->prizeTable(), today());
        QVERIFY(savedAs(before));
        QCOMPARE(rowsOf(history()->differenceList()).size(), 3);
        QTest::keyClick(history(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(m_form->prizeTable(), brought);
        QVERIFY(savedAs(bytesOf(brought)));
        // And in the main window.
        activateMainWindow();
        QTest::keyClick(m_form.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_form->prizeTable(), today());
        QTest::keyClick(m_form.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(m_form->prizeTable(), brought);
    }

    // A prize added since has nothing to bring in.
    void bringIn_ofRowsAddedSinceAlone_isNotOffered()
    {
        openHistory();
        chooseVersion(2);
        clickDifference(2);
        QCOMPARE(history()->differenceList()->selectionModel()->selectedRows().size(), 1);
        QVERIFY(!history()->bringInButton()->isEnabled());
    }

    // The whole version made today's records, today's kept first as a version of its own.
    // Pressed with the mouse, or with Enter where it has the focus, as in a dialog.
    void restore_keepsTodayAndIsOneStepOfUndo_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("clicked") << false;
        QTest::newRow("Enter on the focused button") << true;
    }

    void restore_keepsTodayAndIsOneStepOfUndo()
    {
        QFETCH(bool, byEnter);
        openHistory();
        chooseVersion(2);
        const QByteArray before = m_folder->bytes();
        if (byEnter) {
            history()->restoreButton()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(history()->restoreButton(), Qt::Key_Return);
        } else {
            realmouse::click(history(), realmouse::centreOf(history(), history()->restoreButton()));
        }
        // Today's records are kept on the save thread first; the window goes on meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(m_form->prizeTable(), opened(), 10000);
        QVERIFY(savedAs(bytesOf(opened())));
        QCOMPARE(m_form->helpLabel()->text(), restoredNote());
        const QStringList kept = QDir(m_folder->filePath() + QStringLiteral(".versions"))
                                     .entryList({QStringLiteral("before-restore-*.ini")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readBytes(m_folder->filePath() + QStringLiteral(".versions/") + kept.first()),
                 before);
        QCOMPARE(rowsOf(history()->differenceList()), QStringList());
        QCOMPARE(history()->totals()->text(), QStringLiteral("今の記録と違いはありません"));
        QVERIFY(!history()->restoreButton()->isEnabled());
        // The version kept before the restore is listed newest, but for the file as the run
        // opened it, which the run's first save keeps as a version of its own (変更前) when it
        // falls in a later second than the restore's.
        const auto newestKinds = [this] {
            const QAbstractItemModel *versions = history()->versionList()->model();
            return QStringList {versions->index(0, 1).data().toString(),
                                versions->index(1, 1).data().toString()};
        };
        QTRY_VERIFY_WITH_TIMEOUT(newestKinds().contains(QStringLiteral("戻す前")), 10000);

        QTest::keyClick(history(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_form->prizeTable(), today());
        QVERIFY(savedAs(before));
        QTest::keyClick(history(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(m_form->prizeTable(), opened());
        QVERIFY(savedAs(bytesOf(opened())));
    }

    void openedFrom_data()
    {
        QTest::addColumn<QString>("from");
        QTest::newRow("景品一覧, Ctrl+H") << QStringLiteral("overview");
        QTest::newRow("the prize data frame's menu") << QStringLiteral("frame");
    }

    void openedFrom()
    {
        QFETCH(QString, from);
        if (from == QLatin1String("overview")) {
            QTest::keyClick(m_form.get(), Qt::Key_F, Qt::ControlModifier);
            QVERIFY(QTest::qWaitForWindowActive(m_form->overview()));
            QTest::keyClick(m_form->overview(), Qt::Key_H, Qt::ControlModifier);
        } else {
            // What the frame's context menu offers besides its own actions.
            const QList<QAction *> menu = m_form->windowActions();
            const auto open = std::find_if(menu.begin(), menu.end(), [](const QAction *action) {
                return action->text() == QStringLiteral("記録の履歴を開く");
            });
            QVERIFY(open != menu.end());
            (*open)->trigger();
        }
        QVERIFY(history() && history()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(history()));
        QCOMPARE(rowsOf(history()->versionList()).size(), 4);
        // Escape closes it; the main window stays.
        QTest::keyClick(history(), Qt::Key_Escape);
        QVERIFY(!history()->isVisible());
        QVERIFY(m_form->isVisible());
    }

    // Tab goes from the list of versions to the search, the differences and the buttons; the
    // controls carry the names screen readers call them by.
    void keyboard_walksTheWindowInOrder()
    {
        openHistory();
        QVERIFY(QTest::qWaitForWindowActive(history()));
        QTest::keyClick(history()->versionList(), Qt::Key_Down);
        QTest::keyClick(history()->versionList(), Qt::Key_Down);
        QCOMPARE(history()->chosenVersion()->kind, KeptVersion::Kind::Opened);
        waitForDifferences();
        QTest::keyClick(history()->versionList(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), history()->search());
        QTest::keyClick(history()->search(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), history()->differenceList());
        // The first row, then the second too.
        QTest::keyClick(history()->differenceList(), Qt::Key_Home);
        QTest::keyClick(history()->differenceList(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(history()->differenceList()->selectionModel()->selectedRows().size(), 2);
        QTest::keyClick(history()->differenceList(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), history()->bringInButton());
        QTest::keyClick(history()->bringInButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), history()->restoreButton());
        QTest::keyClick(history()->restoreButton(), Qt::Key_Tab, Qt::ShiftModifier);
        // Space presses the focused button.
        QTest::keyClick(history()->bringInButton(), Qt::Key_Space);
        QCOMPARE(m_form->prizeTable(),
                 tableOf({{12, 0, "Ruby sword", 1},
                          {12, 1, "Shield", 1},
                          {12, 2, "Axe", 2},
                          {20, 0, "ガム", 2}}));

        QCOMPARE(history()->versionList()->accessibleName(), QStringLiteral("版の一覧"));
        QCOMPARE(history()->search()->accessibleName(), QStringLiteral("違いの検索"));
        QCOMPARE(history()->differenceList()->accessibleName(), QStringLiteral("違いの一覧"));
    }

    // After each kind of change of today's records, every row says what a reading of its file
    // against today's records says, at once, and so do the chosen version's differences.
    void edit_keepsEveryRowAsTheFilesSay_data()
    {
        QTest::addColumn<QString>("edit");
        for (const char *edit : {"add", "count", "remove", "rename", "undo", "replace"})
            QTest::newRow(edit) << QString::fromLatin1(edit);
    }

    void edit_keepsEveryRowAsTheFilesSay()
    {
        QFETCH(QString, edit);
        openHistory();
        chooseVersion(2);
        QTRY_VERIFY_WITH_TIMEOUT(!rowsOf(history()->versionList()).join(u'\n').contains(Coming),
                                 10000);
        PrizeRecords &records = m_form->prizeRecords();
        if (edit == QLatin1String("add")) {
            records.add({20, 1}, cp932(QStringLiteral("Gum")));
        } else if (edit == QLatin1String("count")) {
            records.setCount({12, 0}, 1);
        } else if (edit == QLatin1String("remove")) {
            records.remove({12, 1});
        } else if (edit == QLatin1String("rename")) {
            records.rename({12, 1}, cp932(QStringLiteral("Axe")));
        } else if (edit == QLatin1String("undo")) {
            records.remove({12, 0});
            records.undoStack().undo();
            records.undoStack().undo();
        } else {
            records.replace(copysRecords(), QStringLiteral("brought in"));
        }
        const PrizeTable &now = m_form->prizeTable();
        if (edit != QLatin1String("undo"))
            QVERIFY(now != today());
        const auto *versions = qobject_cast<VersionListModel *>(history()->versionList()->model());
        for (int row = 0; row < versions->rowCount(); ++row) {
            const auto table = versions->version(row).read();
            QCOMPARE(versions->index(row, VersionListModel::DifferenceColumn).data().toString(),
                     table ? differenceSummary(DifferenceCount(*table, now))
                           : QStringLiteral("読めません"));
        }
        DifferenceModel recomputed;
        recomputed.setDifferences(recordDifferences(*history()->chosenVersion()->read(), now));
        QTableView shown;
        shown.setModel(&recomputed);
        QCOMPARE(rowsOf(history()->differenceList()), rowsOf(&shown));
    }

    // Another program's change is noticed within about a second, without a save: its prize comes
    // into today's records as one step, the help label says so, and 記録の履歴 lists the version
    // at once; undone, the prize is a difference to bring in by hand.
    void outsideChange_isMergedAndListed()
    {
        openHistory();
        const PrizeTable outside = tableOf({{12, 0, "Ruby sword", 3},
                                            {12, 1, "Shield", 1},
                                            {20, 0, "ガム", 2},
                                            {20, 1, "Gum", 7}});
        QVERIFY(
            !DurableFile::replace(m_folder->filePath(), {bytesOf(outside)}, std::nullopt).error);
        QTRY_COMPARE_WITH_TIMEOUT(m_form->helpLabel()->text(), mergedNote(1, 0, 0), 10000);
        QCOMPARE(m_form->prizeTable(), outside);
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(history()->versionList()).value(0).section(u'|', 1),
                                  QStringLiteral("ほかで変更|違いなし"), 10000);

        QTest::keyClick(history(), Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(history()->versionList()).value(0).section(u'|', 1),
                                  QStringLiteral("ほかで変更|削除 1"), 10000);
        chooseVersion(0);
        QCOMPARE(rowsOf(history()->differenceList()), QStringList {"金メダル|Gum|削除|7|"});
        clickDifference(0);
        realmouse::click(history(), realmouse::centreOf(history(), history()->bringInButton()));
        QCOMPARE(m_form->prizeTable(), outside);
        QVERIFY(savedAs(bytesOf(outside)));
    }

    // Each tool's copy is told of within about a second, listed as 競合コピー at the time its name
    // tells, and brought in by 取り込む: the prizes today lacks are added as one step of the undo
    // and saved, and the copy moves into the folder of versions, byte for byte.
    void conflictCopy_ofEachTool_isBroughtInAsOneStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Syncthing") << "Data.sync-conflict-20261205-101500-ABCDEFG.ini";
        QTest::newRow("Dropbox") << "Data (Taro's conflicted copy 2026-12-05).ini";
        QTest::newRow("Dropbox in Japanese") << "Data (山田 の競合コピー 2026-12-05).ini";
        QTest::newRow("Nextcloud") << "Data (conflicted copy 2026-12-05 101500).ini";
        QTest::newRow("ownCloud before 2.5") << "Data_conflict-20261205-101500.ini";
        QTest::newRow("Seafile") << "Data (SFConflict taro@example.com 2026-12-05-10-15-00).ini";
        QTest::newRow("Resilio Sync") << "Data.Conflict.ini";
    }

    void conflictCopy_ofEachTool_isBroughtInAsOneStep()
    {
        QFETCH(QString, name);
        openHistory();
        const QString copy = putCopy(name, bytesOf(copysRecords()));
        QTRY_COMPARE_WITH_TIMEOUT(m_form->helpLabel()->text(), CopiesNote, 10000);
        // Listed once 記録の履歴 has read its folder again.
        QTRY_VERIFY_WITH_TIMEOUT(copyRow() >= 0, 10000);
        const int row = copyRow();
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(history()->versionList()).at(row),
                                  QStringLiteral("2026/12/05 10:15:00|競合コピー|削除 2"), 10000);
        chooseVersion(row);
        QVERIFY(history()->bringInCopyButton()->isEnabled());
        QCOMPARE(history()->bringInCopyButton()->text(), QStringLiteral("取り込む"));
        const QByteArray before = m_folder->bytes();
        realmouse::click(history(), realmouse::centreOf(history(), history()->bringInCopyButton()));

        const PrizeTable brought = copysRecords();
        QCOMPARE(m_form->prizeTable(), brought);
        QCOMPARE(m_form->helpLabel()->text(),
                 QStringLiteral("競合コピーを取り込みました：追加 2。Ctrl+Z キーで元に戻せます"));
        QVERIFY(savedAs(bytesOf(brought)));
        const QString kept
            = m_folder->filePath() + QStringLiteral(".versions/conflict-20261205-101500.ini");
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(copy), 10000);
        QCOMPARE(readBytes(kept), bytesOf(copysRecords()));
        // Listed where it is kept now, with nothing left to bring in.
        QTRY_COMPARE_WITH_TIMEOUT(
            history()->versionList()->model()->index(copyRow(), 0).data(Qt::ToolTipRole).toString(),
            kept, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(history()->versionList()).at(copyRow()),
                                  QStringLiteral("2026/12/05 10:15:00|競合コピー|違いなし"), 10000);
        chooseVersion(copyRow());
        QVERIFY(!history()->bringInCopyButton()->isEnabled());

        // One step: Ctrl+Z takes the prizes out again, and the file follows.
        QTest::keyClick(history(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(m_form->prizeTable(), today());
        QVERIFY(savedAs(before));
        QTest::keyClick(history(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(m_form->prizeTable(), brought);
        QCOMPARE(readBytes(kept), bytesOf(copysRecords()));
    }

    // A prize both hold with other counts keeps today's; the help label says so and where to see
    // it.
    void conflictCopy_withOtherCounts_keepsTodaysAndSaysSo()
    {
        openHistory();
        PrizeTable other = copysRecords();
        other.setCount(12, 0, 9);
        putCopy(QStringLiteral("Data.sync-conflict-20261205-101500.ini"), bytesOf(other));
        QTRY_VERIFY_WITH_TIMEOUT(copyRow() >= 0, 10000);
        chooseVersion(copyRow());
        realmouse::click(history(), realmouse::centreOf(history(), history()->bringInCopyButton()));
        QCOMPARE(m_form->prizeTable(), copysRecords());
        QCOMPARE(m_form->helpLabel()->text(),
                 QStringLiteral("競合コピーから追加 2。獲得数の違う 1 件は今のまま（Ctrl+H）"));
        QVERIFY(savedAs(bytesOf(copysRecords())));
    }

    // A copy that is no whole table is listed, but nothing of it comes in: the help label says
    // why, and the copy stays as it is where it is.
    void conflictCopy_thatDoesNotRead_staysAndSaysWhy()
    {
        openHistory();
        const QByteArray damaged = bytesOf(copysRecords()).chopped(3);
        const QString copy
            = putCopy(QStringLiteral("Data (conflicted copy 2026-12-05 101500).ini"), damaged);
        QTRY_VERIFY_WITH_TIMEOUT(copyRow() >= 0, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(rowsOf(history()->versionList()).at(copyRow()),
                                  QStringLiteral("2026/12/05 10:15:00|競合コピー|読めません"),
                                  10000);
        chooseVersion(copyRow());
        const int steps = m_form->undoStack().count();
        realmouse::click(history(), realmouse::centreOf(history(), history()->bringInCopyButton()));
        QCOMPARE(m_form->helpLabel()->text(),
                 QStringLiteral("この競合コピーは記録として読めないため、取り込みません"));
        QCOMPARE(m_form->prizeTable(), today());
        QCOMPARE(m_form->undoStack().count(), steps);
        waitForLooks();
        QCOMPARE(readBytes(copy), damaged);
        QVERIFY(QDir(m_folder->filePath() + QStringLiteral(".versions"))
                    .entryList({QStringLiteral("conflict-*")})
                    .isEmpty());
    }

    // What stands at a copy's name but is no file of this user's is neither told of, listed,
    // read nor moved: a link (to a file of prizes elsewhere) or another user's file.
    void conflictCopy_linkOrOtherUsersFile_isNotTaken_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a symbolic link") << true;
        QTest::newRow("another user's file") << false;
    }

    void conflictCopy_linkOrOtherUsersFile_isNotTaken()
    {
        QFETCH(bool, link);
        if (!link && ::geteuid() != 0)
            QSKIP("needs root: to give a file to another user");
        openHistory();
        const QTemporaryDir elsewhere;
        const QString led = elsewhere.filePath(QStringLiteral("records.ini"));
        QVERIFY(writeBytes(led, bytesOf(copysRecords())));
        const QString copy = m_folder->filePath().chopped(4)
            + QStringLiteral(".sync-conflict-20261205-101500.ini");
        if (link) {
            QVERIFY(QFile::link(led, copy));
        } else {
            QVERIFY(writeBytes(copy, bytesOf(copysRecords())));
            QVERIFY(::lchown(QFile::encodeName(copy).constData(), 4242, 4242) == 0);
        }
        waitForLooks();
        QVERIFY(m_form->helpLabel()->text() != CopiesNote);
        QCOMPARE(copyRow(), -1);
        QCOMPARE(QFileInfo(copy).isSymLink(), link);
        QCOMPARE(readBytes(led), bytesOf(copysRecords()));
        QCOMPARE(readBytes(copy), bytesOf(copysRecords()));
        QCOMPARE(m_form->prizeTable(), today());
    }

    // The copies beside the file as it is read are told at once; each is told once, and one that
    // comes while the window is open is told in turn.
    void conflictCopies_areToldOnceAsTheyCome()
    {
        m_form.reset();
        putCopy(QStringLiteral("Data.sync-conflict-20261205-101500-ABCDEFG.ini"),
                bytesOf(copysRecords()));
        startForm(m_form, *m_folder, Shown::Active, m_clock.get());
        QCOMPARE(m_form->helpLabel()->text(), CopiesNote);
        realmouse::click(m_form.get(), realmouse::centreOf(m_form.get(), m_form->helpLabel()));
        const QString hint = m_form->helpLabel()->text();
        QVERIFY(hint != CopiesNote);
        waitForLooks();
        QCOMPARE(m_form->helpLabel()->text(), hint);

        putCopy(QStringLiteral("Data (Taro's conflicted copy 2026-12-06).ini"),
                bytesOf(copysRecords()));
        QTRY_COMPARE_WITH_TIMEOUT(m_form->helpLabel()->text(), CopiesNote, 10000);
    }

    // 取り込む is reached with Tab after 「この版に戻す」, pressed with Space, and heard by its
    // name.
    void conflictCopy_isBroughtInFromTheKeyboard()
    {
        putCopy(QStringLiteral("Data.sync-conflict-20261205-101500-ABCDEFG.ini"),
                bytesOf(copysRecords()));
        openHistory();
        QVERIFY(QTest::qWaitForWindowActive(history()));
        // Listed once 記録の履歴 has read its folder again.
        QTRY_VERIFY_WITH_TIMEOUT(copyRow() >= 0, 10000);
        const int row = copyRow();
        for (int down = 0; down < row; ++down)
            QTest::keyClick(history()->versionList(), Qt::Key_Down);
        QCOMPARE(history()->chosenVersion()->kind, KeptVersion::Kind::ConflictCopy);
        waitForDifferences();
        history()->restoreButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(history()->restoreButton(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), history()->bringInCopyButton());
        QCOMPARE(history()->bringInCopyButton()->accessibleName(),
                 QStringLiteral("競合コピーを取り込む"));
        QTest::keyClick(history()->bringInCopyButton(), Qt::Key_Space);
        QCOMPARE(m_form->prizeTable(), copysRecords());
    }

private:
    HistoryWindow *history() const { return m_form->history().window(); }

    // Puts a copy of the file by name beside it, holding bytes, written at CopyTime.
    QString putCopy(const QString &name, const QByteArray &bytes)
    {
        const QString path = QFileInfo(m_folder->filePath()).dir().filePath(name);
        writeBytes(path, bytes);
        setModified(path, CopyTime);
        return path;
    }

    // The row of the list of versions that shows a conflict copy; -1 for none.
    int copyRow() const
    {
        const QAbstractItemModel *versions = history()->versionList()->model();
        for (int row = 0; row < versions->rowCount(); ++row) {
            if (versions->index(row, VersionListModel::KindColumn).data()
                == QStringLiteral("競合コピー"))
                return row;
        }
        return -1;
    }

    // Until the keeper has looked at the folder since: a look asked for here, as soon as the
    // keeper can take it, unless one comes first. Copies beside the file are told after each.
    void waitForLooks()
    {
        QSignalSpy looks(&m_form->records(), &RecordKeeper::workEnded);
        QTRY_VERIFY_WITH_TIMEOUT(!looks.isEmpty() || m_form->records().lookForOutsideChange(),
                                 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!looks.isEmpty(), 10000);
    }

    // Whether the prize file comes to hold bytes, the saves' pacing passed at once.
    bool savedAs(const QByteArray &bytes)
    {
        m_clock->advance(1000);
        return QTest::qWaitFor([&] { return m_folder->bytes() == bytes; }, 10000);
    }

    void openHistory()
    {
        QTest::keyClick(m_form.get(), Qt::Key_H, Qt::ControlModifier);
        QVERIFY(history());
        QVERIFY(history()->isVisible());
    }

    void activateMainWindow()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    }

    void chooseVersion(int row)
    {
        QTableView *list = history()->versionList();
        const QRect cell = list->visualRect(list->model()->index(row, 0));
        realmouse::click(history(), list->viewport()->mapTo(history(), cell.center()));
        QCOMPARE(list->currentIndex().row(), row);
        waitForDifferences();
    }

    // Until the chosen version has been read and its differences are shown.
    void waitForDifferences()
    {
        QTRY_VERIFY_WITH_TIMEOUT(history()->totals()->text() != Coming, 10000);
    }

    void clickDifference(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTableView *list = history()->differenceList();
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        QTest::mouseClick(history()->windowHandle(), Qt::LeftButton, modifiers,
                          list->viewport()->mapTo(history(), cell.center()));
    }

    std::unique_ptr<DataFolder> m_folder;
    // Declared before the window, which it must outlive.
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(HistoryTest)
#include "tst_history.moc"
