// The window and its records: every change reaches Data.ini within about a second, a held spinner
// arrow is saved once a second, a failed save is noted once and tried again, a stop signal during
// the "cannot save" box tries once more, a second window on the same file is refused, another
// program's version is kept and named, and an unfinished save is offered back before the window
// opens.
#include "engine/label.h"
#include "engine/updown.h"
#include "prizes/durablefile.h"
#include "prizes/filestamp.h"
#include "prizes/leftovers.h"
#include "window/autosave.h"
#include "window/form1.h"
#include "window/stopsignals.h"

#include "cp932.h"
#include "datafolder.h"
#include "recordfiles.h"
#include "windowdriver.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tessaron;
using namespace recordfiles;
using namespace windowdriver;

namespace {

// Every write of Data.ini makes a new file or a new time.
QByteArray versionOf(const QString &path)
{
    // Inode and modification time to the nanosecond, joined as "inode:seconds.nanoseconds". A save
    // that renames a new file into place changes the first part, and one that rewrites in place
    // changes the second, so each save gives a string that differs from the one sampled before it.
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return QByteArray::number(quint64(status.st_ino)) + ':'
        + QByteArray::number(qint64(status.st_mtim.tv_sec)) + '.'
        + QByteArray::number(qint64(status.st_mtim.tv_nsec));
}

// Files may grow no larger than `bytes` while it lives, so saves fail (with EFBIG) as on a full
// disk, for any user.
class FileSizeLimit
{
public:
    // Only the soft limit is lowered and the hard one is kept, so lift can raise it back without
    // privileges. SIGXFSZ is ignored first because a write past the limit otherwise kills the
    // process; with it ignored, the write fails with EFBIG instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_restore);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_restore;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // lift may already have been called; calling it again here sets the same saved limit and
    // handler once more.
    ~FileSizeLimit() { lift(); }
    void lift()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_restore);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    // The limit and the SIGXFSZ handler in force before the constructor ran, which lift puts back.
    rlimit m_restore {};
    void (*m_handler)(int) = nullptr;
};

} // namespace

// Each test works on m_folder and m_form; startForm or the test itself fills them, and cleanup
// empties them after every test function.
class RecordsTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this after each test function and each data row. The window is destroyed first,
    // while the folder it was started on still exists.
    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
    }

    // The 1500 ms timeout leaves room over the one-second save. The window must still be open
    // afterwards, so the record was written while it ran and not by closing it.
    void newPrize_reachesTheFileWithinASecond()
    {
        startForm();
        addPrize(*m_form, QStringLiteral("Ruby"));
        QTRY_COMPARE_WITH_TIMEOUT(prizeRecord(m_folder->bytes(), Design, 0),
                                  QByteArray("\"Ruby\",1"), 1500);
        QVERIFY(m_form->isVisible());
    }

    void changes_areSavedAtMostOnceASecond()
    {
        // AutoSave is driven alone, with no window or file; saveDue is the only output counted.
        AutoSave autoSave;
        QSignalSpy saves(&autoSave, &AutoSave::saveDue);
        QElapsedTimer clock;
        clock.start();
        // A change every 20 ms for 2.5 s, as from a held spinner arrow.
        while (clock.elapsed() < 2500) {
            autoSave.changed();
            QTest::qWait(20);
        }
        const qint64 lastChange = clock.elapsed();
        QTRY_VERIFY_WITH_TIMEOUT(!autoSave.isPending(), 1500);
        // About 125 changes over 2.5 s give 3 or 4 saves: one per second, plus one for the last
        // change, with slack for the timer. A save per change, or a single save once changes stop,
        // would fall outside this range.
        QVERIFY2(saves.count() >= 3 && saves.count() <= 4,
                 qPrintable(QString::number(saves.count())));
        // The last change was saved within about a second.
        QVERIFY(clock.elapsed() - lastChange <= 1200);
    }

    void heldSpinnerArrow_isNotASavePerStep()
    {
        startForm();
        // Row 0 is given a named prize directly rather than through typing, so the saves watched
        // below come from the spinner.
        m_form->prizeTable().storeEntry(Design, 0, cp932(QStringLiteral("Ruby")));
        dropDesignOnPreview(*m_form);
        formmouse::clickItem(*m_form, 0);
        // The clicked row must be selected, because the spinner raises the selected row's count,
        // and row 0's count is checked below.
        QCOMPARE(m_form->editor().List1()->currentRow(), 0);

        // Holds the file's version before the press. look appends a version only when it differs
        // from the last one seen, so versions.size() - 1 counts the writes observed, sampled every
        // 10 ms.
        QStringList versions {QString::fromLatin1(versionOf(m_folder->filePath()))};
        const auto look = [&] {
            const QString version = QString::fromLatin1(versionOf(m_folder->filePath()));
            if (version != versions.last())
                versions << version;
        };
        UpDown *spinner = m_form->editor().UpDown1();
        // mousePress on the window handle takes coordinates in the form, so the arrow's centre is
        // mapped from the spinner to the form.
        const QPoint up = spinner->mapTo(m_form.get(), spinner->upArrowRect().center());
        QTest::mousePress(m_form->windowHandle(), Qt::LeftButton, {}, up);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 2500) {
            QTest::qWait(10);
            look();
        }
        QTest::mouseRelease(m_form->windowHandle(), Qt::LeftButton, {}, up);
        const int steps = m_form->prizeTable().count(Design, 0) - 1;
        // More than 20 rises in 2.5 s show that the held press repeated rather than stepping once.
        QVERIFY2(steps > 20, qPrintable(QString::number(steps)));
        clock.restart();
        // Watching for 1.3 s after the release lets the save of the last step land before the
        // writes are counted.
        while (clock.elapsed() < 1300) {
            QTest::qWait(10);
            look();
        }
        const int saves = versions.size() - 1;
        // Over about 3.8 s of watching, 2 to 4 writes against more than 20 steps show that saves
        // keep the one-second pace rather than following each step.
        QVERIFY2(saves >= 2 && saves <= 4, qPrintable(versions.join(QLatin1Char(' '))));
        // The file ends with the last count, so the final save was not dropped.
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0),
                 QByteArray("\"Ruby\",") + QByteArray::number(steps + 1));
    }

    void failedSave_isNotedOnceAndTriedAgainAtTheNextChange()
    {
        startForm();
        // Set after startForm, so the window's opening is untouched and only the saves that follow
        // fail with EFBIG.
        FileSizeLimit full(1000);
        addPrize(*m_form, QStringLiteral("Ruby"));
        // The file may grow no further, as on a full disk.
        QTRY_COMPARE_WITH_TIMEOUT(
            m_form->Label1()->text(),
            QStringLiteral("まだ保存できていません：エラー番号 %1").arg(EFBIG), 1500);
        // The user moves on; a second failure does not say it again over what the label shows.
        addPrize(*m_form, QStringLiteral("Pearl"));
        // The label's text after the second add. It is still the same 1.5 s later, so the second
        // failure wrote no new note.
        const QString shown = m_form->Label1()->text();
        QTest::qWait(1500);
        QCOMPARE(m_form->Label1()->text(), shown);
        // Neither add reached the file; row 0 still holds the table's empty entry.
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), QByteArray("\"\",0"));

        full.lift();
        // With room again, the next change saves the whole table, so row 0 gets the add made while
        // saves were failing, not only the newest one.
        addPrize(*m_form, QStringLiteral("Opal"));
        QTRY_COMPARE_WITH_TIMEOUT(prizeRecord(m_folder->bytes(), Design, 2),
                                  QByteArray("\"Opal\",1"), 1500);
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), QByteArray("\"Ruby\",1"));
        // The success text replaces the failure note.
        QCOMPARE(m_form->Label1()->text(), QStringLiteral("景品データを保存しました"));
    }

    // Runs the test once with room restored before the stop signal and once without it.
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
        // Installed before the close, so the SIGTERM raised from inside the box calls
        // closeUnattended while the box is still open.
        const StopSignals stopSignals([this] { m_form->closeUnattended(); });
        m_form->prizeTable().storeEntry(Design, 0, cp932(QStringLiteral("Ruby")));
        // Row 0 is changed before the limit is set, so the save at closing has something to write;
        // it fails, and that failure opens the box.
        FileSizeLimit full(1000);
        QString boxText;
        whenBoxOpens([&](QMessageBox *box) {
            boxText = box->text();
            if (roomByThen)
                full.lift();
            std::raise(SIGTERM);
        });
        // One warning naming Data.ini is expected for the failed save at closing. With no room,
        // the retry on the stop signal fails as well and warns a second time.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Data.ini")));
        if (!roomByThen)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Data.ini")));
        m_form->close();
        QVERIFY2(boxText.contains(QStringLiteral("保存されていません")), qPrintable(boxText));
        // In both rows the window ends closed; QTRY_VERIFY allows it to finish closing after close
        // returns.
        QTRY_VERIFY(!m_form->isVisible());
        QCOMPARE(m_form->saveFailed(), !roomByThen);
        // The record holds the change only when the retry had room.
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), roomByThen ? "\"Ruby\",1" : "\"\",0");
    }

    void secondWindowOnTheSameFile_isRefused()
    {
        startForm();
        const QByteArray before = m_folder->bytes();
        {
            // Same file in the same process: the second window must fail to start while the first
            // one holds the file.
            Form1 second(m_folder->filePath());
            const auto refusal = second.start();
            QVERIFY(refusal);
            // The refusal names the holder's process id, which here is this test's own.
            QVERIFY2(refusal->contains(QString::number(QCoreApplication::applicationPid())),
                     qPrintable(*refusal));
            QVERIFY(!second.isVisible());
        }
        // The refused window wrote nothing.
        QCOMPARE(m_folder->bytes(), before);
        // Closed, the first window lets the next one in.
        m_form->close();
        Form1 next(m_folder->filePath());
        // Once the first window has closed, a new one starts and start returns no refusal.
        QVERIFY(!next.start());
    }

    void outsideVersion_isKeptAndNamedInTheHelpLabel()
    {
        startForm();
        // A table written behind the window's back through DurableFile, as another program would
        // write it.
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("restored")));
        QVERIFY(!DurableFile::replace(m_folder->filePath(), {outside}, std::nullopt).error);
        // The next save finds a Data.ini that the window did not write, and it keeps those bytes
        // as a version before writing its own.
        addPrize(*m_form, QStringLiteral("Ruby"));
        QTRY_COMPARE_WITH_TIMEOUT(prizeRecord(m_folder->bytes(), Design, 0),
                                  QByteArray("\"Ruby\",1"), 1500);
        // Exactly one version is tagged "changed"; it holds the outside bytes unaltered, and the
        // help label names it.
        const QStringList kept = versionsOf(m_folder->filePath(), QStringLiteral("changed"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readBytes(versionPath(m_folder->filePath(), kept.first())), outside);
        QVERIFY2(m_form->Label1()->text().contains(kept.first()),
                 qPrintable(m_form->Label1()->text()));
    }

    void unfinishedSave_isOfferedBeforeTheWindowOpens_data()
    {
        // answer is what the box is given. loaded is the name expected in row 0 afterwards, empty
        // when the leftover is turned down. starts says whether start succeeds.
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
        // The folder is made here rather than by startForm, so the leftover is in place before the
        // window starts.
        m_folder = std::make_unique<DataFolder>();
        // Named as a save names it: by what it writes and what it replaces.
        const QByteArray unfinished = bytesOf(tableWith(QStringLiteral("unfinished")));
        const QString leftover
            = QDir(m_folder->path())
                  .filePath(QStringLiteral("Data.ini.tessaron-")
                            + saveTag(FileStamp::hashOf({unfinished}),
                                      FileStamp::hashOf({readBytes(m_folder->filePath())})));
        QVERIFY(writeBytes(leftover, unfinished));
        // Sets both access and modification times ten seconds ahead of now, later than Data.ini's
        // own time.
        const timespec later {::time(nullptr) + 10, 0};
        const timespec times[2] = {later, later};
        ::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, 0);

        // Constructed but not started, so the stop handler and the box answer are in place before
        // start asks its question.
        m_form = std::make_unique<Form1>(m_folder->filePath());
        const StopSignals stopSignals([this] { m_form->closeUnattended(); });
        bool windowShownDuringQuestion = true;
        QString question;
        whenBoxOpens([&](QMessageBox *box) {
            // Read while the question is open; the window must not show until the question is
            // answered.
            windowShownDuringQuestion = m_form->isVisible();
            question = box->text();
            // On "stop", SIGTERM calls closeUnattended with the box still open, and start then
            // reports a failure.
            if (answer == QLatin1String("stop"))
                std::raise(SIGTERM);
            else
                box->button(answer == QLatin1String("yes") ? QMessageBox::Yes : QMessageBox::No)
                    ->click();
        });
        const auto failure = m_form->start();
        QVERIFY2(question.contains(QStringLiteral("保存しきらないうちに")), qPrintable(question));
        QVERIFY(!windowShownDuringQuestion);
        QCOMPARE(!failure, starts);
        // The leftover is gone once start succeeds with either answer, and it stays after a stop.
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
    void startForm()
    {
        // Reuses a folder the test has already prepared, otherwise makes a fresh one.
        if (!m_folder)
            m_folder = std::make_unique<DataFolder>();
        m_form = std::make_unique<Form1>(m_folder->filePath());
        const auto failure = m_form->start();
        // On failure the refusal text is printed; value_or gives empty text when there is none.
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    // Reset by cleanup, the window before the folder.
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<Form1> m_form;
};

// QTEST_MAIN makes the QApplication that the widgets need.
QTEST_MAIN(RecordsTest)
#include "tst_records.moc"
