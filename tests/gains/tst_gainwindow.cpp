/*
 * Drives a started main window, with a fresh data folder and a manual clock for each test, to
 * check its gain log. The log's file lies in the state folder and holds the user's changes once
 * the window closes. A test with every open under the state folder failing with ENOSPC checks that
 * the records still save, that the log asks for its note once, and that no log file is left.
 */
#include "app/mainwindow.h"
#include "gains/gainlog.h"
#include "storage/recordkeeper.h"
#include "widgets/label.h"

#include "datafolder.h"
#include "faultydisk.h"
#include "gainlogs.h"
#include "manualclock.h"
#include "prizerecords.h"
#include "startedform.h"

#include <QtTest>

#include <cerrno>

using namespace tessaron;

// The window's log of gains: kept beside the board in the state folder as the user changes the
// records, and on a disk that fails there, never in the way of the records' saves.
class GainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        m_clock = std::make_unique<ManualClock>();
    }

    void cleanup()
    {
        // The window goes first because it was started with the clock's pointer, so the clock and
        // the folder must outlive it.
        m_form.reset();
        m_clock.reset();
        m_folder.reset();
    }

    void changes_areInTheLogOnceTheWindowCloses()
    {
        startForm(*m_folder, m_form, m_clock.get());
        const QString path = m_form->gainLog()->path();
        QCOMPARE(QFileInfo(path).path(), m_folder->statePath() + QStringLiteral("/tessaron"));
        // Nothing is written to the log before a change is made.
        QVERIFY(!QFile::exists(path));
        m_form->prizeRecords().add({12, 0}, "Ruby");
        m_form->prizeRecords().setCount({12, 0}, 4);
        m_form->undoStack().undo();
        m_form->close();
        const GainLogReading reading = gainlogs::readLog(path);
        QVERIFY(!reading.damage);
        QStringList kinds;
        for (const GainEntry &entry : reading.entries)
            kinds << QString::number(int(entry.kind)) + QLatin1Char(' ')
                    + QString::number(entry.countBefore) + QLatin1Char(' ')
                    + QString::number(entry.countAfter);
        // The add, the count and its undo each give one entry, and the undo's entry holds the
        // count's numbers reversed: 4 then 1.
        QCOMPARE(kinds, (QStringList {"0 0 1", "1 1 4", "1 4 1"}));
    }

    // The log's every write fails: the records are saved all the same, and the help label says
    // once that the log cannot be written.
    void failingDisk_leavesTheSavesAndIsToldOnce()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (see CMakeLists.txt)");
        // Opens under the state folder fail with ENOSPC while disk lives, so the log can never
        // write.
        const FaultyDisk disk(m_folder->statePath(), "open", -1, ENOSPC);
        startForm(*m_folder, m_form, m_clock.get());
        QSignalSpy notes(m_form->gainLog(), &GainLog::noteWanted);
        m_form->prizeRecords().add({12, 0}, "Ruby");
        const QString note = QStringLiteral("獲得の記録を書けません：ディスクに空きがありません");
        QTRY_COMPARE_WITH_TIMEOUT(m_form->helpLabel()->text(), note, 10000);
        // The records' file lies outside the state folder, so it is saved despite the failing
        // opens.
        QTRY_COMPARE_WITH_TIMEOUT(prizeRecord(m_folder->bytes(), 12, 0), QByteArray("\"Ruby\",1"),
                                  10000);
        // Counts 2, 3 and 4, each a second apart on the clock, so the saved record ends at 4.
        for (quint8 count = 2; count < 5; ++count) {
            m_clock->advance(1000);
            m_form->prizeRecords().setCount({12, 0}, count);
        }
        m_form->close();
        QVERIFY(!m_form->saveFailed());
        QCOMPARE(prizeRecord(m_folder->bytes(), 12, 0), QByteArray("\"Ruby\",4"));
        // At least two opens are tried, so the log keeps trying after its first failure, yet the
        // note is wanted only once.
        QVERIFY2(disk.calls("open") >= 2, qPrintable(QString::number(disk.calls("open"))));
        QCOMPARE(notes.count(), 1);
        QVERIFY(!QFile::exists(GainLog::pathFor(m_form->records().target())));
    }

private:
    // Passes these arguments to the shared startForm in its own order, with the window shown as
    // Exposed.
    static void startForm(const DataFolder &folder, std::unique_ptr<MainWindow> &form, Clock *clock)
    {
        ::startForm(form, folder, Shown::Exposed, clock);
    }

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(GainWindowTest)
#include "tst_gainwindow.moc"
