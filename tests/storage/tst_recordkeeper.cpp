// The keeper of the records, without a window, on a clock the test moves: when saves begin as the
// table changes, that a change made during a save is saved after it with the newest table, that a
// save the window waits for comes after the one that runs and says so past half a second, and
// that a failed save is noted once and tried again by itself; and that the other work of the save
// thread (a look for another program's version, a version kept) takes its turn with the saves.
#include "format/prizetable.h"
#include "storage/durablefile.h"
#include "storage/prizefilesession.h"
#include "storage/recordkeeper.h"
#include "storage/sessionnotes.h"
#include "storage/systemerror.h"

#include "datafolder.h"
#include "faultydisk.h"
#include "manualclock.h"
#include "prizerecords.h"
#include "recordfiles.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cerrno>

using namespace tessaron;
using namespace recordfiles;

namespace {
constexpr int Design = 12;
} // namespace

class RecordKeeperTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        m_clock = std::make_unique<ManualClock>();
        m_table = PrizeTable();
        m_notes.clear();
        m_saved.clear();
        m_found.clear();
        m_keeper = std::make_unique<RecordKeeper>(m_folder->filePath(), m_table, *m_clock);
        connect(m_keeper.get(), &RecordKeeper::noteWanted, this,
                [this](const QString &note) { m_notes << note; });
        connect(m_keeper.get(), &RecordKeeper::outsideRecordsFound, this,
                [this](const PrizeFileSession::OutsideRecords &records, const QString &keptAt) {
                    m_found.append({records, keptAt});
                });
        // What each save left in the file, read as it ends, before the next can begin.
        connect(m_keeper.get(), &RecordKeeper::saveEnded, this,
                [this] { m_saved << prizeRecord(m_folder->bytes(), Design, 0); });
        QVERIFY(!m_keeper->claim());
        QVERIFY(!m_keeper->load(m_table));
    }

    void cleanup()
    {
        m_keeper.reset();
        m_clock.reset();
        m_folder.reset();
    }

    void changes_areSavedAtOnceThenAtMostOnceASecond_data()
    {
        // When the table changes and when saves begin, in milliseconds of the clock.
        QTest::addColumn<QList<int>>("changes");
        QTest::addColumn<QList<int>>("saves");
        QTest::newRow("one change") << QList<int> {0} << QList<int> {0};
        QTest::newRow("a change within the second") << QList<int> {0, 300} << QList<int> {0, 1000};
        QTest::newRow("changes a quiet second apart")
            << QList<int> {0, 1500, 2600} << QList<int> {0, 1500, 2600};
        QTest::newRow("changes on either side of the second")
            << QList<int> {0, 990, 1010} << QList<int> {0, 1000, 2000};
        QList<int> heldArrow;
        for (int at = 0; at <= 2500; at += 20)
            heldArrow << at;
        QTest::newRow("a held spinner arrow, a step every 20 ms")
            << heldArrow << QList<int> {0, 1000, 2000, 3000};
    }

    void changes_areSavedAtOnceThenAtMostOnceASecond()
    {
        QFETCH(QList<int>, changes);
        QFETCH(QList<int>, saves);
        QList<int> begun;
        for (int at = 0; at <= changes.last() + 2000; at += 10) {
            m_clock->advance(at - m_clock->now());
            if (changes.contains(at))
                change(QStringLiteral("at %1").arg(at));
            QCoreApplication::processEvents();
            if (m_keeper->isSaving()) {
                begun << at;
                waitForTheSave();
            }
        }
        QCOMPARE(begun, saves);
        QCOMPARE(m_saved.last(), record(QStringLiteral("at %1").arg(changes.last())));
    }

    void changeDuringASave_isSavedAfterItWithTheNewestTable()
    {
        change(QStringLiteral("A"));
        QCoreApplication::processEvents();
        QVERIFY(m_keeper->isSaving());
        // The save of A runs for as long as this thread has not heard that it ended.
        change(QStringLiteral("B"));
        m_clock->advance(1000);
        change(QStringLiteral("C"));
        waitForTheSave();
        waitForTheSave();
        QCOMPARE(m_saved,
                 (QList<QByteArray> {record(QStringLiteral("A")), record(QStringLiteral("C"))}));
        QVERIFY(!m_keeper->isSavePending());
    }

    void saveTheWindowWaitsFor_comesAfterTheRunningOne_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("the desktop session's save") << false;
        QTest::newRow("the save at closing") << true;
    }

    void saveTheWindowWaitsFor_comesAfterTheRunningOne()
    {
        QFETCH(bool, closing);
        change(QStringLiteral("A"));
        QCoreApplication::processEvents();
        QVERIFY(m_keeper->isSaving());
        change(QStringLiteral("B"));
        const auto outcome = closing ? m_keeper->saveAtClose() : m_keeper->saveNow();
        QVERIFY(!outcome.failure);
        QCOMPARE(m_saved,
                 (QList<QByteArray> {record(QStringLiteral("A")), record(QStringLiteral("B"))}));
        QVERIFY(!m_keeper->isSaving());
        // After the session's save the user goes on, and so does saving; after the one at
        // closing nothing more is saved.
        change(QStringLiteral("C"));
        m_clock->advance(1000);
        QCoreApplication::processEvents();
        QCOMPARE(m_keeper->isSaving(), !closing);
        if (!closing)
            waitForTheSave();
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0),
                 record(closing ? QStringLiteral("B") : QStringLiteral("C")));
    }

    void slowSaveTheWindowWaitsFor_saysSoPastHalfASecond()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded with slow fsyncs (see CMakeLists.txt)");
        const FaultyDisk disk(m_folder->path());
        change(QStringLiteral("A"));
        QCoreApplication::processEvents();
        QVERIFY(m_keeper->isSaving());
        change(QStringLiteral("B"));
        QStringList notesAt499;
        QStringList notesAt500;
        // While the window waits, its event loop runs.
        QTimer::singleShot(0, this, [&] {
            m_clock->advance(499);
            notesAt499 = m_notes;
            m_clock->advance(1);
            notesAt500 = m_notes;
        });
        QVERIFY(!m_keeper->saveNow().failure);
        QCOMPARE(notesAt499, QStringList());
        QCOMPARE(notesAt500, QStringList {QStringLiteral("保存しています…")});
        QCOMPARE(m_notes,
                 (QStringList {QStringLiteral("保存しています…"),
                               QStringLiteral("景品データを保存しました")}));
        QCOMPARE(m_saved,
                 (QList<QByteArray> {record(QStringLiteral("A")), record(QStringLiteral("B"))}));
        QVERIFY(disk.calls("fsync") > 0);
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
        // The backup, written at the first save, fails as well, and says so once.
        const QStringList failed {
            QStringLiteral("予備を作れません：エラー番号 %1").arg(EFBIG),
            QStringLiteral("まだ保存できていません：エラー番号 %1").arg(EFBIG)};
        const QRegularExpression failureMessage(QStringLiteral("Data.ini.*保存できません"));
        // Logged once, too.
        QTest::ignoreMessage(QtWarningMsg, failureMessage);
        QTest::failOnWarning(failureMessage);
        FileSizeLimit full(1000);
        change(QStringLiteral("Ruby"));
        QCoreApplication::processEvents();
        waitForTheSave();
        QCOMPARE(m_notes, failed);

        m_clock->advance(SavePacing::RetryMs - 10);
        QCoreApplication::processEvents();
        QVERIFY(!m_keeper->isSaving());
        m_clock->advance(10);
        QVERIFY(m_keeper->isSaving());
        waitForTheSave();
        QCOMPARE(m_notes, failed);

        full.lift();
        if (byItself) {
            m_clock->advance(SavePacing::RetryMs);
        } else {
            m_table.setSlot(Design, 1, cp932(QStringLiteral("Pearl")), 1);
            m_keeper->changed();
            m_clock->advance(SavePacing::IntervalMs);
        }
        QVERIFY(m_keeper->isSaving());
        waitForTheSave();
        QCOMPARE(m_notes, failed + QStringList {QStringLiteral("景品データを保存しました")});
        QCOMPARE(m_saved.last(), record(QStringLiteral("Ruby")));
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 1),
                 byItself ? QByteArray("\"\",0") : QByteArray("\"Pearl\",1"));
    }

    // A save that wrote the file but could not flush its folder is noted as written, not as
    // unsaved.
    void folderNotFlushed_isNotedAsWritten()
    {
        change(QStringLiteral("A"));
        QCoreApplication::processEvents();
        waitForTheSave();
        // From now on a save flushes the file, then its folder.
        const FaultyDisk disk(m_folder->path(), "fsync", 2, EIO);
        m_clock->advance(SavePacing::IntervalMs);
        change(QStringLiteral("B"));
        QCoreApplication::processEvents();
        waitForTheSave();
        QCOMPARE(m_saved.last(), record(QStringLiteral("B")));
        QCOMPARE(m_notes, QStringList {notFlushedNote(SystemError {EIO}.text())});
    }

    // The save as the user goes that a version waited for is told as any other: here, that it
    // failed.
    void saveFailingWhileAVersionWaits_isNoted()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("保存できません")));
        FileSizeLimit full(1000);
        change(QStringLiteral("A"));
        QCoreApplication::processEvents();
        QVERIFY(m_keeper->isSaving());
        bool kept = false;
        m_keeper->keepVersion(KeptVersion::Kind::BeforeRestore, tableWith(QStringLiteral("B")),
                              this, [&kept](const RecordKeeper::Kept &) { kept = true; });
        QTRY_VERIFY_WITH_TIMEOUT(kept, 10000);
        QVERIFY2(
            m_notes.contains(QStringLiteral("まだ保存できていません：エラー番号 %1").arg(EFBIG)),
            qPrintable(m_notes.join(u'|')));
    }

    // A change made while a look runs is saved once the look ends, with the table as it is then.
    void changeDuringALook_isSavedAfterIt()
    {
        // A look that finds another program's version, and keeps it with slow fsyncs.
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        QVERIFY(!DurableFile::replace(m_folder->filePath(), {outside}, std::nullopt).error);
        QStringList ended;
        // The connections go with the list.
        const QObject listening;
        connect(m_keeper.get(), &RecordKeeper::workEnded, &listening, [&] { ended << "look"; });
        connect(m_keeper.get(), &RecordKeeper::saveEnded, &listening, [&] { ended << "save"; });
        m_keeper->lookForOutsideChange();
        change(QStringLiteral("A"));
        QCoreApplication::processEvents();
        // Under way, as far as the window can tell: it begins once the look ends.
        QVERIFY(m_keeper->isSaving());
        change(QStringLiteral("B"));
        waitForTheSave();
        QCOMPARE(ended, (QStringList {"look", "save"}));
        QCOMPARE(m_saved, QList<QByteArray> {record(QStringLiteral("B"))});
    }

    // Kept once it is noticed, without a save: a version that reads comes with its records and
    // the run's, for the window to merge; one that does not is kept as a damaged version.
    void outsideVersion_isNoticedWithoutASave_data()
    {
        QTest::addColumn<QByteArray>("outside");
        QTest::addColumn<QString>("kind");
        QTest::newRow("a prize file")
            << bytesOf(tableWith(QStringLiteral("outside"))) << QStringLiteral("changed-");
        QTest::newRow("a file that does not read as one")
            << QByteArray("\"outside\",1\r\n") << QStringLiteral("damaged-");
    }

    void outsideVersion_isNoticedWithoutASave()
    {
        QFETCH(QByteArray, outside);
        QFETCH(QString, kind);
        const bool reads = kind == QStringLiteral("changed-");
        QVERIFY(!DurableFile::replace(m_folder->filePath(), {outside}, std::nullopt).error);
        QSignalSpy kept(m_keeper.get(), &RecordKeeper::outsideVersionKept);
        QSignalSpy workEnded(m_keeper.get(), &RecordKeeper::workEnded);
        m_keeper->lookForOutsideChange();
        QVERIFY(workEnded.wait(10000));
        const QString keptAt = reads ? m_found.value(0).second : kept.value(0).value(0).toString();
        QVERIFY2(QFileInfo(keptAt).fileName().startsWith(kind), qPrintable(keptAt));
        QCOMPARE(readBytes(keptAt), outside);
        if (reads) {
            QCOMPARE(m_found.first().first.from, m_table);
            QCOMPARE(m_found.first().first.to, tableWith(QStringLiteral("outside")));
        }
        QVERIFY(m_saved.isEmpty());
        // Seen once: the next look keeps nothing more.
        m_keeper->lookForOutsideChange();
        QVERIFY(workEnded.wait(10000));
        QCOMPARE(kept.size() + m_found.size(), 1);
    }

    // Another program's version that lacks the run's saved records (a blank file renamed over it,
    // say) is saved over at once, paced as any save, so that a crash after it loses nothing; one
    // that holds them all is left as it is.
    void outsideVersionLackingTheRunsRecords_isSavedOverAtOnce_data()
    {
        QTest::addColumn<bool>("holdsTheRunsRecords");
        QTest::newRow("a blank file") << false;
        QTest::newRow("the run's records and one more") << true;
    }

    void outsideVersionLackingTheRunsRecords_isSavedOverAtOnce()
    {
        QFETCH(bool, holdsTheRunsRecords);
        change(QStringLiteral("A"));
        QCoreApplication::processEvents();
        waitForTheSave();
        PrizeTable outside = holdsTheRunsRecords ? m_table : PrizeTable();
        if (holdsTheRunsRecords)
            outside.setSlot(20, 0, cp932(QStringLiteral("outside")), 2);
        QVERIFY(
            !DurableFile::replace(m_folder->filePath(), {bytesOf(outside)}, std::nullopt).error);
        QSignalSpy looked(m_keeper.get(), &RecordKeeper::workEnded);
        m_keeper->lookForOutsideChange();
        QVERIFY(looked.wait(10000));
        QCOMPARE(m_found.size(), 1);
        QCOMPARE(readBytes(m_found.first().second), bytesOf(outside));
        QCOMPARE(m_keeper->isSaving() || m_keeper->isSavePending(), !holdsTheRunsRecords);
        if (holdsTheRunsRecords) {
            m_clock->advance(5000);
            QCoreApplication::processEvents();
            QVERIFY(!m_keeper->isSaving());
            QCOMPARE(m_folder->bytes(), bytesOf(outside));
            return;
        }
        // Within a second of the last save, it waits for its turn.
        m_clock->advance(1000);
        if (!m_keeper->isSaving())
            QTRY_VERIFY(m_keeper->isSaving());
        waitForTheSave();
        QCOMPARE(m_folder->bytes(), bytesOf(m_table));
    }

    // A version kept while a save runs is kept after it, and holds the table it was given.
    void versionKeptDuringASave_comesAfterIt()
    {
        change(QStringLiteral("A"));
        QCoreApplication::processEvents();
        QVERIFY(m_keeper->isSaving());
        const PrizeTable before = tableWith(QStringLiteral("before"));
        std::optional<RecordKeeper::Kept> kept;
        m_keeper->keepVersion(
            KeptVersion::Kind::BeforeRestore, before, this, [&](const RecordKeeper::Kept &result) {
                // The save that ran had ended first.
                QCOMPARE(m_saved, QList<QByteArray> {record(QStringLiteral("A"))});
                kept = result;
            });
        // Asked for, not waited for: the window goes on while the save runs.
        QVERIFY(!kept);
        QTRY_VERIFY_WITH_TIMEOUT(kept, 10000);
        QCOMPARE(m_saved, QList<QByteArray> {record(QStringLiteral("A"))});
        const QString *path = std::get_if<QString>(&*kept);
        QVERIFY(path);
        QVERIFY2(QFileInfo(*path).fileName().startsWith(QStringLiteral("before-restore-")),
                 qPrintable(*path));
        QCOMPARE(readBytes(*path), bytesOf(before));
        QVERIFY(!m_keeper->isSaving());
    }

    void release_waitsForTheRunningSaveAndFreesTheFile()
    {
        change(QStringLiteral("A"));
        QCoreApplication::processEvents();
        QVERIFY(m_keeper->isSaving());
        m_keeper->release();
        QVERIFY(!m_keeper->isSaving());
        QCOMPARE(m_saved, QList<QByteArray> {record(QStringLiteral("A"))});
        PrizeFileSession next(m_folder->filePath());
        QVERIFY(!next.claim());
        // Nothing more is saved.
        change(QStringLiteral("B"));
        m_clock->advance(1000);
        QCoreApplication::processEvents();
        QVERIFY(!m_keeper->isSaving());
    }

private:
    void change(const QString &name)
    {
        m_table.setSlot(Design, 0, cp932(name), 1);
        m_keeper->changed();
    }

    void waitForTheSave()
    {
        if (!m_keeper->isSaving())
            QFAIL("no save runs");
        QSignalSpy ended(m_keeper.get(), &RecordKeeper::saveEnded);
        QVERIFY(ended.wait(10000));
    }

    static QByteArray record(const QString &name) { return '"' + cp932(name) + "\",1"; }

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<ManualClock> m_clock;
    PrizeTable m_table;
    std::unique_ptr<RecordKeeper> m_keeper;
    QStringList m_notes;
    QList<QByteArray> m_saved;
    // Other programs' records told for the window to merge, and where their versions were kept.
    QList<std::pair<PrizeFileSession::OutsideRecords, QString>> m_found;
};

QTEST_GUILESS_MAIN(RecordKeeperTest)
#include "tst_recordkeeper.moc"
