/*
 * Tests the gain log on disk at two levels: GainLogFile opens, appends, trims to a size bound and
 * sets damaged logs aside, and GainLog writes through its own thread, paced by a ManualClock. init
 * gives each test a fresh temporary directory and a log path in subdirectories that do not yet
 * exist. Every result is checked by reading the file back with the strict reader. The tests that
 * need FaultyDisk skip unless its library is preloaded.
 */
#include "gains/gainlog.h"
#include "gains/gainlogfile.h"

#include "faultydisk.h"
#include "gainlogs.h"
#include "manualclock.h"

#include <QtTest>

#include <cerrno>

using namespace tessaron;
using namespace gainlogs;

class GainLogFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The subdirectories do not exist yet, so writing the log has to create them.
        m_path = m_dir->filePath(QStringLiteral("state/tessaron/gains-test"));
    }

    void appended_readBackInOrder()
    {
        {
            GainLogFile log {StateFile(m_path)};
            // Opening a missing log sets nothing aside, and no file appears before the first
            // append.
            QVERIFY(!log.open().wasSetAside());
            QVERIFY(!QFile::exists(m_path));
            // append gives nullopt when it succeeds; on failure it gives an error whose number is
            // checked against errno values below.
            QCOMPARE(log.append(countedRun(0, 3)), std::nullopt);
            QCOMPARE(log.append(countedRun(3, 2)), std::nullopt);
        }
        // A later run appends to it.
        GainLogFile log {StateFile(m_path)};
        QVERIFY(!log.open().wasSetAside());
        QCOMPARE(log.append(countedRun(5, 1)), std::nullopt);
        const GainLogReading reading = readLog(m_path);
        QVERIFY(!reading.damage);
        QCOMPARE(reading.entries, countedRun(0, 6));
        // 0x0077 keeps only the group and other permission bits. Neither the log nor its directory
        // may have any of them.
        QCOMPARE(QFileInfo(m_path).permissions() & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(QFileInfo(m_path).path()).permissions() & 0x0077,
                 QFileDevice::Permissions());
    }

    // What a kill left in the middle of a line is cut away before the next entries follow.
    void tornEnd_isCutBeforeTheNextEntries()
    {
        // Writes the header, one whole line and then part of a time with no newline, as a kill in
        // the middle of a write would leave it.
        writeLog(GainLogText::header() + GainLogText::line(counted(0)).value() + "2026-12-13T0");
        GainLogFile log {StateFile(m_path)};
        QVERIFY(!log.open().wasSetAside());
        QCOMPARE(log.append({counted(1)}), std::nullopt);
        const GainLogReading reading = readLog(m_path);
        QVERIFY2(!reading.damage, qPrintable(reading.damage->text()));
        QCOMPARE(reading.entries, countedRun(0, 2));
        // wholeSize matches the file size, so the torn tail was cut off before the new line was
        // added, not left in front of it.
        QCOMPARE(reading.wholeSize, bytesOf(m_path).size());
    }

    void damaged_isSetAsideAndANewLogBegins()
    {
        const QByteArray damaged = GainLogText::header() + "not an entry\n";
        writeLog(damaged);
        GainLogFile log {StateFile(m_path)};
        const GainLogFile::Opening opening = log.open();
        QVERIFY(opening.damage);
        QCOMPARE(opening.damage->kind, GainLogDamage::Kind::BrokenLine);
        // The damaged log is renamed to its own path plus ".unreadable-" and a suffix, with its
        // bytes unchanged, and the next append starts a new log.
        QVERIFY2(opening.setAside.startsWith(m_path + QStringLiteral(".unreadable-")),
                 qPrintable(opening.setAside));
        QCOMPARE(bytesOf(opening.setAside), damaged);
        QVERIFY(!QFile::exists(m_path));
        QCOMPARE(log.append({counted(0)}), std::nullopt);
        QCOMPARE(readLog(m_path).entries, countedRun(0, 1));
    }

    // An entry stamped earlier than the last written (the system's clock set back) keeps the
    // log's times going forward, and the log readable.
    void clockSetBack_isWrittenAtTheLastTime()
    {
        GainLogFile log {StateFile(m_path)};
        log.open();
        // counted(3600) is an hour later than counted(0). The second entry is written with the
        // first entry's time but keeps its own counts.
        QCOMPARE(log.append({counted(3600)}), std::nullopt);
        QCOMPARE(log.append({counted(0)}), std::nullopt);
        const GainLogReading reading = readLog(m_path);
        QVERIFY(!reading.damage);
        QCOMPARE(reading.entries.size(), 2);
        QCOMPARE(reading.entries.at(1).when, counted(3600).when);
        QCOMPARE(reading.entries.at(1).countBefore, counted(0).countBefore);
    }

    // Past the bound the oldest half goes: the newest entries stay, in order, and the log never
    // grows past it.
    void bound_keepsTheNewest()
    {
        // Appends 7 entries at a time until at least 400 are written (58 batches, 406 entries),
        // noting the largest size the file reaches.
        const qint64 bound = 4096;
        const qsizetype lineSize = GainLogText::line(counted(0)).value().size();
        GainLogFile log(StateFile(m_path), bound);
        log.open();
        int written = 0;
        qint64 largest = 0;
        while (written < 400) {
            QCOMPARE(log.append(countedRun(written, 7)), std::nullopt);
            written += 7;
            largest = std::max(largest, QFileInfo(m_path).size());
        }
        QVERIFY2(largest <= bound, qPrintable(QString::number(largest)));
        const GainLogReading reading = readLog(m_path);
        QVERIFY(!reading.damage);
        // After a trim at least half the bound, less the header, holds whole lines. The entries
        // kept must be the newest run, ending with entry written − 1.
        QVERIFY(reading.entries.size() >= (bound / 2 - GainLogText::header().size()) / lineSize);
        QCOMPARE(reading.entries,
                 countedRun(written - int(reading.entries.size()), int(reading.entries.size())));
    }

    // The bound of the program itself: a log of 4 MiB keeps the newest 2 MiB of entries.
    void bound_isFourMebibytes()
    {
        QByteArray text = GainLogText::header();
        int n = 0;
        // Fills the file to just under MaxBytes − 100, so the five new lines take it past the
        // bound.
        while (text.size() < GainLogFile::MaxBytes - 100)
            text += GainLogText::line(counted(n++)).value();
        writeLog(text);
        GainLogFile log {StateFile(m_path)};
        QVERIFY(!log.open().wasSetAside());
        QCOMPARE(log.append(countedRun(n, 5)), std::nullopt);
        const QByteArray kept = bytesOf(m_path);
        // After the trim the file is at most half of MaxBytes and less than 100 bytes under it,
        // and it still ends with the last entry appended.
        QVERIFY2(kept.size() <= GainLogFile::MaxBytes / 2,
                 qPrintable(QString::number(kept.size())));
        QVERIFY(kept.size() > GainLogFile::MaxBytes / 2 - 100);
        const GainLogReading reading = readGainLog(kept);
        QCOMPARE(reading.entries.constLast(), counted(n + 4));
    }

    // A write that fails half-way leaves whole lines; what it could not write goes with the next
    // entries.
    void failedWrite_leavesWholeLinesAndIsTriedAgain_data()
    {
        QTest::addColumn<QByteArray>("call");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("shortWrite");
        // In the first row the write stops part way with ENOSPC; in the second the write completes
        // and fsync fails with EIO.
        QTest::newRow("disk full mid-write") << QByteArray("write") << ENOSPC << true;
        QTest::newRow("flush fails") << QByteArray("fsync") << EIO << false;
    }

    void failedWrite_leavesWholeLinesAndIsTriedAgain()
    {
        QFETCH(QByteArray, call);
        QFETCH(int, error);
        QFETCH(bool, shortWrite);
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (see CMakeLists.txt)");
        GainLogFile log {StateFile(m_path)};
        log.open();
        QCOMPARE(log.append(countedRun(0, 2)), std::nullopt);
        {
            // For as long as it is in scope, FaultyDisk makes the named call in the log's
            // directory fail with the row's error. The failure returned carries that error number.
            const FaultyDisk disk(QFileInfo(m_path).path(), call.constData(), 1, error, shortWrite);
            const auto failure = log.append(countedRun(2, 50));
            QVERIFY(failure);
            QCOMPARE(failure->number, error);
        }
        // Even right after the failure the file reads without damage, so a partial write leaves no
        // broken line behind.
        const GainLogReading between = readLog(m_path);
        QVERIFY2(!between.damage, qPrintable(between.damage->text()));
        // This append also carries the 50 entries that were not written, so all 53 follow in
        // order.
        QCOMPARE(log.append(countedRun(52, 1)), std::nullopt);
        const GainLogReading reading = readLog(m_path);
        QVERIFY2(!reading.damage, qPrintable(reading.damage->text()));
        // A flush that failed after its write leaves the lines in, and they are not written twice.
        QCOMPARE(reading.entries, countedRun(0, 53));
    }

    // The writer on its thread, paced by the clock: the first change at once, the next within the
    // second after; none of its disk calls on the window's thread.
    void log_writesPacedOnItsThread()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (see CMakeLists.txt)");
        QVERIFY(QDir().mkpath(QFileInfo(m_path).path()));
        const FaultyDisk disk(QFileInfo(m_path).path());
        ManualClock clock;
        // ManualClock moves only when advance is called, so the pacing below can be checked
        // exactly.
        GainLog log(m_path, clock);
        QSignalSpy added(&log, &GainLog::added);
        log.add({counted(0)});
        // added is emitted while add is still running, before anything is written.
        QCOMPARE(added.count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(readLog(m_path).entries, countedRun(0, 1), 10000);
        // These adds come 300 ms after the first write. qWait(0) lets queued events run, and 600
        // ms after the first write the file still holds one entry.
        clock.advance(300);
        log.add({counted(1)});
        log.add(countedRun(2, 2));
        QTest::qWait(0);
        clock.advance(300);
        QCOMPARE(readLog(m_path).entries, countedRun(0, 1));
        // Once a full second has passed, the three waiting entries are written together.
        clock.advance(400);
        QTRY_COMPARE_WITH_TIMEOUT(readLog(m_path).entries, countedRun(0, 4), 10000);
        // FaultyDisk counts the calls made on the main thread; there must be none for each of
        // these calls.
        for (const char *call : {"write", "fsync", "rename", "ftruncate", "open"})
            QVERIFY2(disk.mainThreadCalls(call) == 0, call);
    }

    void log_keepNowWritesWhatWaits()
    {
        ManualClock clock;
        {
            GainLog log(m_path, clock);
            log.add({counted(0)});
            clock.advance(100);
            log.add({counted(1)});
            // keepNow writes whatever waits before it returns, so the file holds both entries at
            // once. The entry added after it is written when the log is destroyed.
            log.keepNow();
            QCOMPARE(readLog(m_path).entries, countedRun(0, 2));
            log.add({counted(2)});
        }
        QCOMPARE(readLog(m_path).entries, countedRun(0, 3));
    }

    // A disk that has broken: the failure is told once, however many writes fail.
    void log_failureIsToldOnce()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (see CMakeLists.txt)");
        // open fails with ENOSPC here. Three adds are each pushed out by keepNow a second apart,
        // yet only one note is emitted, and open is still tried at least three times.
        const FaultyDisk disk(QFileInfo(m_path).path(), "open", -1, ENOSPC);
        ManualClock clock;
        GainLog log(m_path, clock);
        QSignalSpy notes(&log, &GainLog::noteWanted);
        for (int n = 0; n < 3; ++n) {
            log.add({counted(n)});
            clock.advance(1000);
            log.keepNow();
        }
        QTRY_COMPARE_WITH_TIMEOUT(notes.count(), 1, 10000);
        // The note is compared word for word with the text the program shows.
        QCOMPARE(notes.at(0).at(0).toString(),
                 QStringLiteral("獲得の記録を書けません：ディスクに空きがありません"));
        QVERIFY2(disk.calls("open") >= 3, qPrintable(QString::number(disk.calls("open"))));
    }

    void log_damagedLogIsToldAndSetAside()
    {
        // A header followed by a line that is not an entry. Constructing GainLog is enough to read
        // it, set it aside and emit the note.
        writeLog(QByteArray("tessaron-gains 1\nbroken\n"));
        ManualClock clock;
        GainLog log(m_path, clock);
        QSignalSpy notes(&log, &GainLog::noteWanted);
        QTRY_COMPARE_WITH_TIMEOUT(notes.count(), 1, 10000);
        QCOMPARE(notes.at(0).at(0).toString(),
                 QStringLiteral("獲得の記録を読めないため、別の名前で残して新しく始めます"));
        // Only the set-aside file is left, since no new log is written before something is added.
        const QStringList files = QDir(QFileInfo(m_path).path()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.at(0).startsWith(QStringLiteral("gains-test.unreadable-")),
                 qPrintable(files.at(0)));
        log.add({counted(0)});
        log.keepNow();
        QCOMPARE(readLog(m_path).entries, countedRun(0, 1));
    }

private:
    // Creates the directories and writes bytes as the log, before the object under test opens it.
    void writeLog(const QByteArray &bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(m_path).path()));
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    // Held by unique_ptr so that each init replaces the previous directory, which is then removed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

QTEST_GUILESS_MAIN(GainLogFileTest)
#include "tst_gainlogfile.moc"
