// The window and its records: every change reaches Data.ini at once or when the second since the
// last save is up, a held spinner arrow is not a save per step, the window never waits for the
// disk while the user edits, closing or a stop signal during a slow save loses nothing and says
// that it saves, the notes of the save at closing reach the user, a failed save is noted once and
// tried again, a stop signal during the "cannot save" box tries once more, a second window on the
// same file is refused, another program's version is kept and named (and told while the window is
// idle, however it was written), and an unfinished save is offered back before the window opens;
// the looks for other programs' versions and the version kept before a restore do not make the
// window wait for the disk either, nor does a sync tool's conflict copy brought in, which moves
// into the folder of versions on the save thread or, where it cannot, stays where it lies and is
// told. The saves are paced by a clock the tests move.
#include "app/mainwindow.h"
#include "app/outsidemerge.h"
#include "app/recordhistory.h"
#include "app/stopsignals.h"
#include "history/historytexts.h"
#include "history/historywindow.h"
#include "storage/durablefile.h"
#include "storage/filestamp.h"
#include "storage/leftovers.h"
#include "storage/recordkeeper.h"
#include "storage/sessionnotes.h"
#include "storage/versionshelf.h"
#include "widgets/label.h"
#include "widgets/updown.h"

#include "boxanswer.h"
#include "cp932.h"
#include "datafolder.h"
#include "faultydisk.h"
#include "manualclock.h"
#include "outsidechanges.h"
#include "recordfiles.h"
#include "startedform.h"
#include "windowdriver.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>

using namespace tessaron;
using namespace outsidechanges;
using namespace recordfiles;
using namespace windowdriver;

namespace {

// Design 12's list as "Ruby 3, Gem 1": name and count per entry.
PrizeTable designTable(const QString &list)
{
    PrizeTable table;
    const QStringList entries = list.split(QStringLiteral(", "), Qt::SkipEmptyParts);
    for (int slot = 0; slot < entries.size(); ++slot) {
        const int space = entries[slot].lastIndexOf(QLatin1Char(' '));
        table.setSlot(Design, slot, cp932(entries[slot].left(space)),
                      quint8(entries[slot].mid(space + 1).toInt()));
    }
    return table;
}

// A design 12 of 41 prizes: "P0 1, P1 1, …".
QString fullDesign()
{
    QStringList list {QStringLiteral("Ruby 3"), QStringLiteral("Gem 1")};
    for (int slot = 2; slot < PrizeTable::SlotCount; ++slot)
        list << QStringLiteral("P%1 1").arg(slot);
    return list.join(QStringLiteral(", "));
}

// Every prize of table, in its design with its count, is in the file or in one of the versions.
bool keptSomewhere(const PrizeTable &table, const QString &file)
{
    if (holdsRecordsOf(readBytes(file), table))
        return true;
    const QString folder = file + QStringLiteral(".versions");
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        if (holdsRecordsOf(readBytes(folder + QLatin1Char('/') + name), table))
            return true;
    }
    return false;
}

} // namespace

class RecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
        m_clock.reset();
    }

    void newPrize_reachesTheFileAtOnce()
    {
        startForm();
        addPrize(*m_form, QStringLiteral("Ruby"));
        waitForTheSaves();
        QCOMPARE(m_clock->now(), qint64(0));
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), QByteArray("\"Ruby\",1"));
        QVERIFY(m_form->isVisible());
    }

    // Every step within a second: the first is saved at once, the others when the second is up.
    void heldSpinnerArrow_isNotASavePerStep()
    {
        startForm();
        setUpRecords(*m_form, [&](PrizeTable &table) {
            table.storeEntry(Design, 0, cp932(QStringLiteral("Ruby")));
        });
        dropDesignOnPreview(*m_form);
        formmouse::clickItem(*m_form, 0);
        QCOMPARE(m_form->editor().prizeList()->currentRow(), 0);
        QSignalSpy saves(&m_form->records(), &RecordKeeper::saveEnded);

        UpDown *spinner = m_form->editor().countSpinner();
        const QPoint up = spinner->mapTo(m_form.get(), spinner->upArrowRect().center());
        QTest::mousePress(m_form->windowHandle(), Qt::LeftButton, {}, up);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->prizeTable().count(Design, 0) > 20, 10000);
        QTest::mouseRelease(m_form->windowHandle(), Qt::LeftButton, {}, up);
        const int steps = m_form->prizeTable().count(Design, 0) - 1;
        waitForTheSaves();
        QCOMPARE(saves.count(), 1);
        QVERIFY(m_form->records().isSavePending());
        m_clock->advance(SavePacing::IntervalMs);
        waitForTheSaves();
        QCOMPARE(saves.count(), 2);
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0),
                 QByteArray("\"Ruby\",") + QByteArray::number(steps + 1));
    }

    // The acceptance of the issue: no write, flush or rename of the prize file on the window's
    // thread, while the user adds, counts, removes and undoes, nor as the window closes.
    void editing_neverWaitsForTheDisk()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (see CMakeLists.txt)");
        startForm();
        const FaultyDisk disk(m_folder->path());
        addPrize(*m_form, QStringLiteral("Ruby"));
        waitForTheSaves();
        formmouse::clickItem(*m_form, 0);
        UpDown *spinner = m_form->editor().countSpinner();
        const QPoint up = spinner->mapTo(m_form.get(), spinner->upArrowRect().center());
        for (int click = 0; click < 6; ++click)
            QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, up);
        addPrize(*m_form, QStringLiteral("Pearl"));
        m_clock->advance(SavePacing::IntervalMs);
        waitForTheSaves();
        formmouse::clickItem(*m_form, 0);
        m_form->editor().removeSelectedEntry();
        m_clock->advance(SavePacing::IntervalMs);
        waitForTheSaves();
        m_form->undoStack().undo();
        m_clock->advance(SavePacing::IntervalMs);
        waitForTheSaves();
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), QByteArray("\"Ruby\",7"));
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 1), QByteArray("\"Pearl\",1"));
        setUpRecords(*m_form, [&](PrizeTable &table) { table.setCount(Design, 1, 2); });
        m_form->close();
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 1), QByteArray("\"Pearl\",2"));

        QVERIFY2(disk.calls("fsync") >= 8, qPrintable(QString::number(disk.calls("fsync"))));
        for (const char *call : {"write", "fsync", "rename", "ftruncate", "fallocate", "link"})
            QVERIFY2(disk.mainThreadCalls(call) == 0, call);
    }

    // Another program's version noticed while the window is open, and today's records kept before
    // a version is brought back: kept beside the window as the saves are.
    void versions_neverMakeTheWindowWaitForTheDisk()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (see CMakeLists.txt)");
        startForm();
        addPrize(*m_form, QStringLiteral("Ruby"));
        waitForTheSaves();
        const PrizeTable outsideTable = withOutsidePrize(m_form->prizeTable());
        const QByteArray outside = bytesOf(outsideTable);
        QVERIFY(!DurableFile::replace(m_folder->filePath(), {outside}, std::nullopt).error);
        const FaultyDisk disk(m_folder->path());
        QTRY_COMPARE_WITH_TIMEOUT(m_form->helpLabel()->text(), mergedNote(1, 0, 0), 10000);
        QCOMPARE(m_form->prizeTable(), outsideTable);
        addPrize(*m_form, QStringLiteral("Pearl"));
        const QByteArray today = bytesOf(m_form->prizeTable());

        QTest::keyClick(m_form.get(), Qt::Key_H, Qt::ControlModifier);
        HistoryWindow *history = m_form->history().window();
        QVERIFY(history);
        QCOMPARE(readBytes(history->chosenVersion().value().path), outside);
        // Once the chosen version has been read, beside the window.
        QTRY_VERIFY_WITH_TIMEOUT(history->restoreButton()->isEnabled(), 10000);
        history->restoreButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(m_form->prizeTable(), outsideTable, 10000);
        waitForTheSaves();
        QCOMPARE(m_folder->bytes(), outside);
        const QStringList kept = versionsOf(m_folder->filePath(), QStringLiteral("before-restore"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readBytes(versionPath(m_folder->filePath(), kept.first())), today);

        QVERIFY2(disk.calls("fsync") >= 2, qPrintable(QString::number(disk.calls("fsync"))));
        for (const char *call : {"write", "fsync", "rename", "ftruncate", "fallocate", "link"})
            QVERIFY2(disk.mainThreadCalls(call) == 0, call);
    }

    // A restore asked for while a save runs slowly waits its turn to keep today's records; the
    // folder's versions change meanwhile under the open 記録の履歴 (a newer one arrives and the
    // chosen one goes, so that the list is read anew): the table restored is the one chosen.
    void restoreWhileTheVersionsChange_restoresTheChosenTable()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded with slow fsyncs (see CMakeLists.txt)");
        startForm();
        addPrize(*m_form, QStringLiteral("Ruby"));
        waitForTheSaves();
        const PrizeTable chosenTable = withOutsidePrize(m_form->prizeTable());
        QVERIFY(!DurableFile::replace(m_folder->filePath(), {bytesOf(chosenTable)}, std::nullopt)
                     .error);
        QTRY_COMPARE_WITH_TIMEOUT(m_form->helpLabel()->text(), mergedNote(1, 0, 0), 10000);
        QTest::keyClick(m_form.get(), Qt::Key_H, Qt::ControlModifier);
        HistoryWindow *history = m_form->history().window();
        QVERIFY(history);
        const KeptVersion chosen = history->chosenVersion().value();
        QCOMPARE(readBytes(chosen.path), bytesOf(chosenTable));

        const QString versions = m_folder->filePath() + QStringLiteral(".versions");
        const FaultyDisk disk(QStringList {m_folder->path(), versions});
        addPrize(*m_form, QStringLiteral("Pearl"));
        m_clock->advance(SavePacing::IntervalMs);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->records().isSaving(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(history->restoreButton()->isEnabled(), 10000);
        history->restoreButton()->click();
        const QString newer = versions + QLatin1Char('/')
            + KeptVersion::stemOf(KeptVersion::Kind::Changed,
                                  QDateTime::currentDateTime().addSecs(60))
            + KeptVersion::suffix();
        writeBytes(newer, bytesOf(tableWith(QStringLiteral("Newer"))));
        QVERIFY(QFile::remove(chosen.path));
        QTRY_COMPARE_WITH_TIMEOUT(history->chosenVersion().value().path, newer, 10000);

        QTRY_COMPARE_WITH_TIMEOUT(m_form->prizeTable(), chosenTable, 10000);
        waitForTheSaves();
        m_clock->advance(SavePacing::IntervalMs);
        waitForTheSaves();
        QCOMPARE(m_folder->bytes(), bytesOf(chosenTable));
        // Today's records as they were when the restore was asked for, Pearl with them.
        const QStringList kept = versionsOf(m_folder->filePath(), QStringLiteral("before-restore"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(prizeRecord(readBytes(versionPath(m_folder->filePath(), kept.first())), Design, 1),
                 QByteArray("\"Pearl\",1"));
    }

    // A conflict copy brought in from 記録の履歴: its prizes in the records at once, then the copy
    // moved into the folder of versions on the save thread, in turn with the save of the records.
    void conflictCopy_movesWithoutMakingTheWindowWait()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (see CMakeLists.txt)");
        startForm();
        addPrize(*m_form, QStringLiteral("Ruby"));
        waitForTheSaves();
        const PrizeTable brought = withPearl(m_form->prizeTable());
        const QString copy = putCopy(bytesOf(brought));
        const QString versions = m_folder->filePath() + QStringLiteral(".versions");
        const FaultyDisk disk(QStringList {m_folder->path(), versions});

        bringInTheCopy();
        QCOMPARE(m_form->prizeTable(), brought);
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(copy), 10000);
        m_clock->advance(SavePacing::IntervalMs);
        waitForTheSaves();
        QCOMPARE(m_folder->bytes(), bytesOf(brought));
        QCOMPARE(readBytes(versionPath(m_folder->filePath(),
                                       QStringLiteral("conflict-20261205-101500.ini"))),
                 bytesOf(brought));

        QVERIFY2(disk.calls("rename") >= 2, qPrintable(QString::number(disk.calls("rename"))));
        for (const char *call : {"write", "fsync", "rename", "ftruncate", "fallocate", "link"})
            QVERIFY2(disk.mainThreadCalls(call) == 0, call);
    }

    // Where neither folder of versions takes the copy, it stays where it lies, as it was, and the
    // help label says so; what it brought is in the records and saved all the same.
    void conflictCopy_thatCannotMove_staysAndSaysWhere()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (see CMakeLists.txt)");
        const DataHome dataHome;
        startForm();
        addPrize(*m_form, QStringLiteral("Ruby"));
        waitForTheSaves();
        const PrizeTable brought = withPearl(m_form->prizeTable());
        const QString copy = putCopy(bytesOf(brought));
        const FaultyDisk disk(QStringList {m_folder->filePath() + QStringLiteral(".versions"),
                                           VersionShelf::usersFolderOf(m_form->records().target())},
                              "rename", -1, EIO);

        bringInTheCopy();
        QTRY_COMPARE_WITH_TIMEOUT(
            m_form->helpLabel()->text(),
            QStringLiteral("競合コピーは元の場所のまま：ディスクの入出力エラーです"), 10000);
        QCOMPARE(readBytes(copy), bytesOf(brought));
        QCOMPARE(m_form->prizeTable(), brought);
        m_clock->advance(SavePacing::IntervalMs);
        waitForTheSaves();
        QCOMPARE(m_folder->bytes(), bytesOf(brought));
        QVERIFY(versionsOf(m_folder->filePath(), QStringLiteral("conflict")).isEmpty());
    }

    void closeDuringASlowSave_losesNothingAndSaysItSaves_data()
    {
        QTest::addColumn<bool>("stopSignal");
        QTest::newRow("closed by the user") << false;
        QTest::newRow("a stop signal") << true;
    }

    void closeDuringASlowSave_losesNothingAndSaysItSaves()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded with slow fsyncs (see CMakeLists.txt)");
        QFETCH(bool, stopSignal);
        startForm();
        const StopSignals stopSignals([this] { m_form->closeUnattended(); });
        const FaultyDisk disk(m_folder->path());
        addPrize(*m_form, QStringLiteral("Ruby"));
        QTRY_VERIFY(m_form->records().isSaving());
        // Made during the slow save of Ruby, and not yet due.
        addPrize(*m_form, QStringLiteral("Pearl"));
        QVERIFY(m_form->records().isSaving());

        // The clock goes on while the window waits; what the help label says meanwhile.
        QStringList shown;
        QTimer ticks;
        connect(&ticks, &QTimer::timeout, this, [&] {
            m_clock->advance(100);
            if (shown.isEmpty() || shown.last() != m_form->helpLabel()->text())
                shown << m_form->helpLabel()->text();
        });
        ticks.start(10);
        if (stopSignal)
            std::raise(SIGTERM);
        else
            m_form->close();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->isVisible(), 10000);
        QVERIFY2(shown.contains(QStringLiteral("保存しています…")), qPrintable(shown.join('|')));
        QVERIFY(!m_form->saveFailed());
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), QByteArray("\"Ruby\",1"));
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 1), QByteArray("\"Pearl\",1"));
    }

    void notesOfTheSaveAtClosing_reachTheUser_data()
    {
        QTest::addColumn<bool>("stopSignal");
        QTest::newRow("closed by the user: a box") << false;
        QTest::newRow("a stop signal: the error output") << true;
    }

    void notesOfTheSaveAtClosing_reachTheUser()
    {
        QFETCH(bool, stopSignal);
        startForm();
        const StopSignals stopSignals([this] { m_form->closeUnattended(); });
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("restored")));
        QVERIFY(!DurableFile::replace(m_folder->filePath(), {outside}, std::nullopt).error);
        setUpRecords(*m_form, [&](PrizeTable &table) {
            table.storeEntry(Design, 1, cp932(QStringLiteral("Ruby")));
        });
        QString boxText;
        const BoxAnswer answer([&](QMessageBox *box) {
            boxText = box->text();
            box->accept();
        });
        const QRegularExpression kept(
            QStringLiteral("ほかで変えられた版を残しました：changed-\\d{8}-\\d{6}\\.ini"));
        QTest::ignoreMessage(QtInfoMsg, kept);
        if (stopSignal)
            std::raise(SIGTERM);
        else
            m_form->close();
        QTRY_VERIFY(!m_form->isVisible());
        QCOMPARE(answer.count(), stopSignal ? 0 : 1);
        if (!stopSignal)
            QVERIFY2(kept.match(boxText).hasMatch(), qPrintable(boxText));
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 1), QByteArray("\"Ruby\",1"));
    }

    // The file written at closing, but its folder not flushed: the box says what the records
    // come to, not that they are not saved.
    void folderNotFlushedAtClosing_isToldAsWritten()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (see CMakeLists.txt)");
        startForm();
        addPrize(*m_form, QStringLiteral("Ruby"));
        waitForTheSaves();
        // The save at closing flushes the file, then its folder.
        const FaultyDisk disk(m_folder->path(), "fsync", 2, EIO);
        setUpRecords(*m_form, [&](PrizeTable &table) {
            table.storeEntry(Design, 1, cp932(QStringLiteral("Pearl")));
        });
        QString boxText;
        const BoxAnswer answer([&](QMessageBox *box) {
            boxText = box->text();
            box->button(QMessageBox::Close)->click();
        });
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("ファイルを書きましたが")));
        m_form->close();
        QTRY_VERIFY(!m_form->isVisible());
        QCOMPARE(answer.count(), 1);
        QVERIFY2(boxText.endsWith(
                     QStringLiteral("今回の景品データはファイルに書きましたが、停電などで失われる"
                                    "ことがあります。")),
                 qPrintable(boxText));
        QVERIFY2(!boxText.contains(QStringLiteral("保存されていません")), qPrintable(boxText));
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 1), QByteArray("\"Pearl\",1"));
    }

    void failedSave_isNotedOnceAndTriedAgain_data()
    {
        QTest::addColumn<bool>("byItself");
        QTest::newRow("by itself, five seconds on") << true;
        QTest::newRow("at the next change") << false;
    }

    void failedSave_isNotedOnceAndTriedAgain()
    {
        QFETCH(bool, byItself);
        startForm();
        FileSizeLimit full(1000);
        addPrize(*m_form, QStringLiteral("Ruby"));
        waitForTheSaves();
        // The file may grow no further, as on a full disk.
        QCOMPARE(m_form->helpLabel()->text(),
                 QStringLiteral("まだ保存できていません：エラー番号 %1").arg(EFBIG));
        // The user moves on; a second failure does not say it again over what the label shows.
        addPrize(*m_form, QStringLiteral("Pearl"));
        const QString shown = m_form->helpLabel()->text();
        m_clock->advance(SavePacing::IntervalMs);
        QVERIFY(m_form->records().isSaving());
        waitForTheSaves();
        QCOMPARE(m_form->helpLabel()->text(), shown);
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), QByteArray("\"\",0"));

        full.lift();
        if (byItself) {
            m_clock->advance(SavePacing::RetryMs);
        } else {
            addPrize(*m_form, QStringLiteral("Opal"));
            m_clock->advance(SavePacing::IntervalMs);
        }
        waitForTheSaves();
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), QByteArray("\"Ruby\",1"));
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 1), QByteArray("\"Pearl\",1"));
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 2),
                 byItself ? QByteArray("\"\",0") : QByteArray("\"Opal\",1"));
        QCOMPARE(m_form->helpLabel()->text(), QStringLiteral("景品データを保存しました"));
    }

    void stopSignalWhileCannotSaveBoxIsOpen_triesOnceMore_data()
    {
        QTest::addColumn<bool>("roomByThen");
        QTest::newRow("room by then") << true;
        QTest::newRow("still no room") << false;
    }

    void stopSignalWhileCannotSaveBoxIsOpen_triesOnceMore()
    {
        QFETCH(bool, roomByThen);
        startForm();
        const StopSignals stopSignals([this] { m_form->closeUnattended(); });
        setUpRecords(*m_form, [&](PrizeTable &table) {
            table.storeEntry(Design, 0, cp932(QStringLiteral("Ruby")));
        });
        FileSizeLimit full(1000);
        QString boxText;
        const BoxAnswer answer([&](QMessageBox *box) {
            boxText = box->text();
            if (roomByThen)
                full.lift();
            std::raise(SIGTERM);
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Data.ini")));
        if (!roomByThen)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Data.ini")));
        m_form->close();
        QCOMPARE(answer.count(), 1);
        QVERIFY2(boxText.contains(QStringLiteral("保存されていません")), qPrintable(boxText));
        QTRY_VERIFY(!m_form->isVisible());
        QCOMPARE(m_form->saveFailed(), !roomByThen);
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), roomByThen ? "\"Ruby\",1" : "\"\",0");
    }

    void secondWindowOnTheSameFile_isRefused()
    {
        startForm();
        const QByteArray before = m_folder->bytes();
        {
            MainWindow second(m_folder->filePath());
            const auto refusal = second.start();
            QVERIFY(refusal);
            QVERIFY2(refusal->contains(QString::number(QCoreApplication::applicationPid())),
                     qPrintable(*refusal));
            // How to look the process up is for the error output, not for the box.
            QVERIFY2(!refusal->contains(QStringLiteral("ps -p")), qPrintable(*refusal));
            QVERIFY2(second.startDetail().value_or(QString()).contains(QStringLiteral("ps -p")),
                     qPrintable(second.startDetail().value_or(QString())));
            QVERIFY(!second.isVisible());
        }
        QCOMPARE(m_folder->bytes(), before);
        // Closed, the first window lets the next one in.
        m_form->close();
        MainWindow next(m_folder->filePath());
        QVERIFY(!next.start());
    }

    // Another program's version merged into the window's records: by a look while the window
    // left its records as they were, or by the save of the window's own change. The window shows
    // the merged records and Data.ini holds them; every prize either side had stays, in Data.ini
    // or in a version (the one kept before a merge that took some away is named).
    void outsideChange_isMergedIntoTheWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("outside");
        // How the other program writes: a rename over the file, in place, an append, a cut.
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<QString>("note");

        const QString base = QStringLiteral("Ruby 3, Gem 1");
        QTest::newRow("added outside, by a look")
            << base << "Ruby 3, Gem 1, 外で足した景品 1"
            << "rename"
            << "Ruby 3, Gem 1, 外で足した景品 1" << mergedNote(1, 0, 0);
        QTest::newRow("counted outside, in place") << base << "Ruby 3, Gem 2"
                                                   << "in place"
                                                   << "Ruby 3, Gem 2" << mergedNote(0, 0, 1);
        QTest::newRow("removed outside, by a look") << base << "Gem 1"
                                                    << "rename"
                                                    << "Gem 1" << mergedNote(0, 1, 0);
        QTest::newRow("added on both sides, by the save")
            << "Ruby 3, Gem 1, Axe 1"
            << "Ruby 3, Gem 1, Orb 2"
            << "rename"
            << "Ruby 3, Gem 1, Axe 1, Orb 2" << mergedNote(1, 0, 0);
        QTest::newRow("counted outside, removed in the window")
            << "Gem 1"
            << "Ruby 7, Gem 1"
            << "rename"
            << "Gem 1" << bothChangedNote({MergedPrize {Design, "Ruby", 7}});
        QTest::newRow("the same prize counted both ways")
            << "Ruby 4, Gem 1"
            << "Ruby 9, Gem 1"
            << "in place"
            << "Ruby 4, Gem 1" << bothChangedNote({MergedPrize {Design, "Ruby", 9}});
        QTest::newRow("removed outside, counted in the window")
            << "Ruby 3, Gem 5"
            << "Ruby 3"
            << "rename"
            << "Ruby 3, Gem 5" << bothChangedNote({MergedPrize {Design, "Gem", 1}});
        QTest::newRow("a full design") << fullDesign() << "Ruby 3, Gem 1, Orb 2"
                                       << "rename" << fullDesign() << notFittingNote(1);
        QTest::newRow("a blank file")
            << base << ""
            << "rename" << base << outsideChangeNote(QStringLiteral("Data.ini"));
        QTest::newRow("an unreadable file")
            << base << "garbage"
            << "rename" << base << outsideUnreadableNote(QStringLiteral("damaged-"));
        // Past the last record, where a reader of the file never looks: the records are the same,
        // and the file stays as the other program left it.
        QTest::newRow("an append")
            << base << "Ruby 3, Gem 1"
            << "append" << base << outsideChangeNote(QStringLiteral("Data.ini"));
        QTest::newRow("a truncation")
            << base << "Ruby 3, Gem 1"
            << "cut" << base << outsideUnreadableNote(QStringLiteral("damaged-"));
    }

    void outsideChange_isMergedIntoTheWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, outside);
        QFETCH(QString, written);
        QFETCH(QString, merged);
        QFETCH(QString, note);
        const PrizeTable base = designTable(QStringLiteral("Ruby 3, Gem 1"));
        m_folder = std::make_unique<DataFolder>();
        QVERIFY(writeBytes(m_folder->filePath(), bytesOf(base)));
        startForm();
        QSignalSpy sessionNotes(&m_form->records(), &RecordKeeper::noteWanted);
        QSignalSpy mergeNotes(m_form->findChild<OutsideMerge *>(), &OutsideMerge::noticeWanted);

        QByteArray outsideBytes = outside == QStringLiteral("garbage")
            ? QByteArray("not a prize file\r\n")
            : bytesOf(designTable(outside));
        if (written == QStringLiteral("append"))
            outsideBytes += "\"Orb\",2\r\n";
        else if (written == QStringLiteral("cut"))
            outsideBytes.truncate(outsideBytes.size() / 2);
        if (written == QStringLiteral("rename"))
            QVERIFY(
                !DurableFile::replace(m_folder->filePath(), {outsideBytes}, std::nullopt).error);
        else
            QVERIFY(writeBytes(m_folder->filePath(), outsideBytes));
        // The window's own change, made before any look: its save finds the other version.
        const PrizeTable before = designTable(window);
        if (before != base)
            m_form->prizeRecords().replace(before, QString());

        QTRY_COMPARE_WITH_TIMEOUT(m_form->prizeTable(), designTable(merged), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(m_form->helpLabel()->text().startsWith(note), 10000);
        m_clock->advance(SavePacing::IntervalMs);
        waitForTheSaves();
        QCOMPARE(m_folder->bytes(),
                 written == QStringLiteral("append") ? outsideBytes : bytesOf(designTable(merged)));

        // Nothing either side had is gone.
        QVERIFY(keptSomewhere(before, m_folder->filePath()));
        if (outside != QStringLiteral("garbage") && written != QStringLiteral("cut")) {
            QVERIFY(keptSomewhere(designTable(outside), m_folder->filePath()));
        }
        const QStringList kept
            = QDir(m_folder->filePath() + QStringLiteral(".versions")).entryList(QDir::Files);
        QVERIFY2(kept.filter(QStringLiteral("changed-")).size()
                         + kept.filter(QStringLiteral("damaged-")).size()
                     == 1,
                 qPrintable(kept.join(u' ')));
        for (const QString &beforeMerge : kept.filter(QStringLiteral("before-merge-"))) {
            QVERIFY2(sessionNotes.contains({keptBeforeMergeNote(beforeMerge)})
                         || mergeNotes.contains({keptBeforeMergeNote(beforeMerge)}),
                     qPrintable(beforeMerge));
        }

        // One step: undone, the window's records are as they were before the merge.
        if (designTable(merged) != before) {
            m_form->undoStack().undo();
            QCOMPARE(m_form->prizeTable(), before);
        }
    }

    // Found by the save of an edit made before any look: kept, named, and merged.
    void outsideVersion_isKeptAndNamedInTheHelpLabel()
    {
        startForm();
        QSignalSpy notes(&m_form->records(), &RecordKeeper::noteWanted);
        const PrizeTable outsideTable = withOutsidePrize(m_form->prizeTable());
        const QByteArray outside = bytesOf(outsideTable);
        QVERIFY(!DurableFile::replace(m_folder->filePath(), {outside}, std::nullopt).error);
        addPrize(*m_form, QStringLiteral("Ruby"));
        waitForTheSaves();
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), QByteArray("\"Ruby\",1"));
        QVERIFY(holdsRecordsOf(m_folder->bytes(), outsideTable));
        QVERIFY(holdsRecordsOf(m_folder->bytes(), m_form->prizeTable()));
        QVERIFY(holdsRecordsOf(bytesOf(m_form->prizeTable()), outsideTable));
        const QStringList kept = versionsOf(m_folder->filePath(), QStringLiteral("changed"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readBytes(versionPath(m_folder->filePath(), kept.first())), outside);
        QVERIFY2(notes.contains({keptChangedNote(kept.first())}),
                 qPrintable(m_form->helpLabel()->text()));
        QCOMPARE(m_form->helpLabel()->text(), mergedNote(1, 0, 0));
    }

    // While nothing is saved, another program's save is told as the kernel tells of it, whichever
    // way it writes the file: its prize is merged, or, where the records are the same, the help
    // label says the file changed; the version is kept.
    void outsideChangeWhileIdle_isToldInTheHelpLabel_data()
    {
        QTest::addColumn<OutsideChange>("outsideChange");
        QTest::addColumn<QByteArray>("outsideBytes");
        QTest::addColumn<QString>("note");
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("Outside")));
        const QByteArray blank = readBytes(QStringLiteral(TESSARON_ASSETS "/Data.ini"));
        QTest::newRow("a new file renamed over it")
            << renamedOver(outside) << outside << mergedNote(1, 0, 0);
        QTest::newRow("written over in place")
            << writtenInPlace(outside) << outside << mergedNote(1, 0, 0);
        QTest::newRow("appended to") << appended("\r\n") << blank + "\r\n"
                                     << outsideChangeNote(QStringLiteral("Data.ini"));
    }

    void outsideChangeWhileIdle_isToldInTheHelpLabel()
    {
        QFETCH(OutsideChange, outsideChange);
        QFETCH(QByteArray, outsideBytes);
        QFETCH(QString, note);
        startForm();
        QVERIFY(outsideChange(m_folder->filePath()));
        QTRY_COMPARE_WITH_TIMEOUT(m_form->helpLabel()->text(), note, 10000);
        const QStringList kept = versionsOf(m_folder->filePath(), QStringLiteral("changed"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readBytes(versionPath(m_folder->filePath(), kept.first())), outsideBytes);
    }

    void unfinishedSave_isOfferedBeforeTheWindowOpens_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<bool>("starts");
        QTest::newRow("yes") << QStringLiteral("yes") << QStringLiteral("unfinished") << true;
        QTest::newRow("no") << QStringLiteral("no") << QString() << true;
        QTest::newRow("a stop signal") << QStringLiteral("stop") << QString() << false;
    }

    void unfinishedSave_isOfferedBeforeTheWindowOpens()
    {
        QFETCH(QString, answer);
        QFETCH(QString, loaded);
        QFETCH(bool, starts);
        m_folder = std::make_unique<DataFolder>();
        // Named as a save names it: by what it writes and what it replaces.
        const QByteArray unfinished = bytesOf(tableWith(QStringLiteral("unfinished")));
        const QString leftover
            = QDir(m_folder->path())
                  .filePath(QStringLiteral("Data.ini.tessaron-")
                            + saveTag(FileStamp::hashOf({unfinished}),
                                      FileStamp::hashOf({readBytes(m_folder->filePath())})));
        QVERIFY(writeBytes(leftover, unfinished));
        const timespec later {::time(nullptr) + 10, 0};
        const timespec times[2] = {later, later};
        ::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, 0);

        m_form = std::make_unique<MainWindow>(m_folder->filePath());
        const StopSignals stopSignals([this] { m_form->closeUnattended(); });
        bool windowShownDuringQuestion = true;
        QString question;
        const BoxAnswer answering([&](QMessageBox *box) {
            windowShownDuringQuestion = m_form->isVisible();
            question = box->text();
            if (answer == QLatin1String("stop"))
                std::raise(SIGTERM);
            else
                box->button(answer == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No)
                    ->click();
        });
        const auto failure = m_form->start();
        QCOMPARE(answering.count(), 1);
        QVERIFY2(question.contains(QStringLiteral("保存しきらないうちに")), qPrintable(question));
        QVERIFY(!windowShownDuringQuestion);
        QCOMPARE(!failure, starts);
        QCOMPARE(QFileInfo::exists(leftover), !starts);
        if (starts) {
            QCOMPARE(m_form->prizeTable().name(Design, 0), loaded);
            // The version not chosen is kept.
            const QString kept = answer == QLatin1String("yes") ? QStringLiteral("replaced")
                                                                : QStringLiteral("pending");
            QCOMPARE(versionsOf(m_folder->filePath(), kept).size(), 1);
        }
    }

private:
    // Started, and the first look for another program's change has ended: from here on the window
    // looks as the file changes.
    void startForm()
    {
        if (!m_folder)
            m_folder = std::make_unique<DataFolder>();
        m_clock = std::make_unique<ManualClock>();
        m_form = std::make_unique<MainWindow>(m_folder->filePath(), *m_clock);
        QSignalSpy looked(&m_form->records(), &RecordKeeper::workEnded);
        const auto failure = m_form->start();
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
        QVERIFY(looked.wait(10000));
    }

    // table with Pearl 2 after its first prize, as the other machine added it.
    static PrizeTable withPearl(PrizeTable table)
    {
        table.setSlot(Design, 1, cp932(QStringLiteral("Pearl")), 2);
        return table;
    }

    // A sync tool's conflict copy of the file beside it, holding bytes; returns its path.
    QString putCopy(const QByteArray &bytes)
    {
        const QString copy
            = m_folder->path() + QStringLiteral("/Data.sync-conflict-20261205-101500-ABCDEFG.ini");
        writeBytes(copy, bytes);
        return copy;
    }

    // 記録の履歴 opened with Ctrl+H, the copy chosen and 取り込む pressed.
    void bringInTheCopy()
    {
        QTest::keyClick(m_form.get(), Qt::Key_H, Qt::ControlModifier);
        HistoryWindow *history = m_form->history().window();
        QVERIFY(history);
        QTableView *list = history->versionList();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (list->model()->index(row, 1).data() == QStringLiteral("競合コピー"))
                list->setCurrentIndex(list->model()->index(row, 0));
        }
        QCOMPARE(history->chosenVersion().value().kind, KeptVersion::Kind::ConflictCopy);
        history->bringInCopyButton()->click();
    }

    // Until the saves that are due have run: at once from the event loop, and one after another.
    void waitForTheSaves()
    {
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(!m_form->records().isSaving(), 10000);
    }

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(RecordsTest)
#include "tst_records.moc"
