// How a run holds the prize file: one writer, the backup, other programs' changes kept, links
// followed, the leftovers of saves that did not finish, and what it refuses before it starts.
#include "prizes/durablefile.h"
#include "prizes/filestamp.h"
#include "prizes/leftovers.h"
#include "prizes/prizefilesession.h"
#include "prizes/sessionnotes.h"

#include "recordfiles.h"
#include "sessionfixtures.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tessaron;
using namespace recordfiles;

namespace {

// A folder with Data.ini holding a table with one prize, "opening".
struct Folder
{
    // Declared before file, which is built from it, since members are set up in declaration order.
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Data.ini"));
    // The exact bytes put in Data.ini, kept to compare with whenever a test expects the file
    // untouched.
    QByteArray opening = bytesOf(tableWith(QStringLiteral("opening")));

    // The writeBytes result is not checked here; tests that need other bytes write the file again.
    Folder() { writeBytes(file, opening); }

    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList names() const { return namesIn(dir.path()); }
};

// A lock file of a process that has ended without unlocking it.
void leaveLockOfAKilledRun(const QString &file)
{
    // The child takes the lock, then leaves through _exit, which skips the QLockFile destructor,
    // so the lock file stays while no process holds it.
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(file + QStringLiteral(".lock"));
        ::_exit(lock.tryLock() ? 0 : 1);
    }
    int status = 0;
    // Reaps the child; exit 0 shows tryLock succeeded, so the lock file really is one left by a
    // run that ended.
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void setModified(const QString &path, qint64 secondsFromNow)
{
    // Whole seconds from now, nanoseconds zero; the same value for access and modified times.
    const timespec when {::time(nullptr) + secondsFromNow, 0};
    const timespec times[2] = {when, when};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

} // namespace

class PrizeFileSessionTest : public QObject
{
    Q_OBJECT

private slots:
    void secondRun_isRefusedNamingTheProcess()
    {
        Folder folder;
        // first lives until the test ends, so second's claim meets a held file.
        Run first(folder.file);
        PrizeFileSession second(folder.file);
        const auto refusal = second.claim();
        QVERIFY(refusal);
        // InUse, the message starting with the file's path and naming this pid, since both runs
        // share the process.
        QCOMPARE(refusal->kind(), PrizeFileError::Kind::InUse);
        const QString message = refusal->message();
        QVERIFY2(message.contains(
                     QStringLiteral("プロセス番号 %1").arg(QCoreApplication::applicationPid())),
                 qPrintable(message));
        QVERIFY2(message.startsWith(folder.file), qPrintable(message));
        // A refused second run writes nothing.
        QCOMPARE(readBytes(folder.file), folder.opening);
    }

    void runThatEnded_letsTheNextOneIn()
    {
        Folder folder;
        {
            Run first(folder.file);
            // The lock file exists only while a run holds the file; after the scope only Data.ini
            // is left, and the next run gets in.
            QVERIFY(folder.names().contains(QStringLiteral("Data.ini.lock")));
        }
        QCOMPARE(folder.names(), QStringList {"Data.ini"});
        Run second(folder.file);
    }

    void lockOfAKilledRun_isTakenOver()
    {
        Folder folder;
        // Leaves Data.ini.lock with no live holder; the Run below must claim the file in spite of
        // it.
        leaveLockOfAKilledRun(folder.file);
        QVERIFY(folder.names().contains(QStringLiteral("Data.ini.lock")));
        Run run(folder.file);
    }

    // Only a live process's lock keeps the file: what a lock file says is no lock.
    void lockFileNoProcessHolds_isTakenOverWithoutAWord_data()
    {
        QTest::addColumn<QByteArray>("says");
        QTest::addColumn<qint64>("size");
        // A zero-length lock file.
        QTest::newRow("empty, as a full disk leaves it") << QByteArray() << qint64(0);
        QTest::newRow("a process number now another program's") << QByteArray("1\ntessaron\n")
                + QSysInfo::machineHostName().toUtf8() + '\n' << qint64(0);
        // Names this very process, yet no lock is held through it, so only the content is at
        // issue.
        QTest::newRow("this very process, as if its number came round again")
            << QByteArray::number(QCoreApplication::applicationPid()) + "\ntessaron\n"
                + QSysInfo::machineHostName().toUtf8() + '\n'
            << qint64(0);
        QTest::newRow("another machine's") << QByteArray("4242\ntessaron\nfar-away\n") << qint64(0);
        QTest::newRow("nonsense") << QByteArray("\xff\x00\x01 not a lock") << qint64(0);
        // QFile::resize extends the empty file to 1 GiB without writing data to it.
        QTest::newRow("a sparse file of 1 GiB") << QByteArray() << (qint64(1) << 30);
    }

    void lockFileNoProcessHolds_isTakenOverWithoutAWord()
    {
        QFETCH(QByteArray, says);
        QFETCH(qint64, size);
        Folder folder;
        const QString lock = folder.path(QStringLiteral("Data.ini.lock"));
        QVERIFY(writeBytes(lock, says));
        if (size > 0)
            QVERIFY(QFile::resize(lock, size));
        {
            Run run(folder.file);
            // Taken over without a start note: a lock file with no live holder is not worth
            // mentioning.
            QVERIFY(!run.session.startNote());
            // Held now: a second copy is refused, naming this process.
            PrizeFileSession second(folder.file);
            // The taken-over lock now works like any other, refusing a second session in this
            // process.
            const auto refusal = second.claim();
            QVERIFY(refusal);
            QVERIFY2(refusal->message().contains(
                         QStringLiteral("プロセス番号 %1").arg(QCoreApplication::applicationPid())),
                     qPrintable(refusal->message()));
        }
        // Both the stale lock file and the run's own are gone once the run ends.
        QCOMPARE(folder.names(), QStringList {"Data.ini"});
    }

    void liveHolder_isNamedWithHowToTell()
    {
        Folder folder;
        // Held by another process, which is why its pid differs from ours.
        HeldLock holder(folder.file + QStringLiteral(".lock"));
        const pid_t child = holder.pid();
        QVERIFY(child > 0);
        PrizeFileSession session(folder.file);
        // Claimed before let() releases the holder, so the refusal sees a live process.
        const auto refusal = session.claim();
        holder.let();
        QVERIFY(refusal);
        QCOMPARE(refusal->kind(), PrizeFileError::Kind::InUse);
        const QString message = refusal->message();
        QVERIFY2(message.contains(QStringLiteral("プロセス番号 %1").arg(child)),
                 qPrintable(message));
        // Besides the pid, the message gives a ps -p command to check that process.
        QVERIFY2(message.contains(QStringLiteral("ps -p %1").arg(child)), qPrintable(message));

        // Once it is gone, the next start takes the file.
        Run run(folder.file);
    }

    // The folder renamed while the run holds the file: saves follow it, and say so.
    void movedFolder_isFollowed()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("before")));
        const QString file = dir.filePath(QStringLiteral("before/Data.ini"));
        QVERIFY(writeBytes(file, bytesOf(tableWith(QStringLiteral("opening")))));
        {
            Run run(file);
            // The parent folder is renamed while the run holds the file.
            QVERIFY(QDir(dir.path()).rename(QStringLiteral("before"), QStringLiteral("after")));
            // The save lands at the new path, with a single note from folderMovedNote, and the old
            // folder is not made again.
            const auto outcome = run.save(QStringLiteral("saved after the move"));
            QVERIFY(!outcome.failure);
            QCOMPARE(outcome.notes, QStringList {folderMovedNote()});
            QCOMPARE(readBytes(dir.filePath(QStringLiteral("after/Data.ini"))),
                     bytesOf(tableWith(QStringLiteral("saved after the move"))));
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("before"))));
        }
        // Its lock went with it, and goes with the run.
        QCOMPARE(namesIn(dir.filePath(QStringLiteral("after"))),
                 (QStringList {"Data.ini", "Data.ini.tessaron-bak"}));
    }

    void save_beforeLoad_writesNothing()
    {
        Folder folder;
        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        // Without a load the session has no table of the file's, so save reports no failure and
        // leaves the bytes as they were.
        const auto outcome = session.save(tableWith(QStringLiteral("never")));
        QVERIFY(!outcome.failure);
        QCOMPARE(readBytes(folder.file), folder.opening);
    }

    void firstChangingSave_keepsTheOpeningFileAsBackup()
    {
        Folder folder;
        // Line ends of another system: the backup is the file as it was, byte for byte.
        const QByteArray opening = QByteArray(folder.opening).replace("\r\n", "\n");
        QVERIFY(writeBytes(folder.file, opening));
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("first")).failure);
        const QString backup = folder.path(QStringLiteral("Data.ini.tessaron-bak"));
        QCOMPARE(readBytes(backup), opening);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("first"))));

        // The backup's inode before the second save; unchanged afterwards, it shows the backup is
        // made only once per run.
        const ino_t backupFile = inodeOf(backup);
        QVERIFY(!run.save(QStringLiteral("second")).failure);
        QCOMPARE(inodeOf(backup), backupFile);
        QCOMPARE(readBytes(backup), opening);
        // The lock file is listed because the run is still alive.
        QCOMPARE(folder.names(),
                 (QStringList {"Data.ini", "Data.ini.lock", "Data.ini.tessaron-bak"}));
    }

    void runWithoutChanges_leavesTheBackupAlone()
    {
        Folder folder;
        const QString backup = folder.path(QStringLiteral("Data.ini.tessaron-bak"));
        QVERIFY(writeBytes(backup, "a good backup"));
        Run run(folder.file);
        // The prize opening makes a table equal to the loaded one, so the save changes nothing and
        // the existing backup stays.
        QVERIFY(!run.save(QStringLiteral("opening")).failure);
        QCOMPARE(readBytes(backup), QByteArray("a good backup"));
    }

    // A backup the user made under the usual name is theirs: the program never writes it.
    void usersBak_isLeftAlone()
    {
        Folder folder;
        const QString users = folder.path(QStringLiteral("Data.ini.bak"));
        QVERIFY(writeBytes(users, "the user's own copy"));
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("changed")).failure);
        QCOMPARE(readBytes(users), QByteArray("the user's own copy"));
        // The program's own backup goes to the .tessaron-bak name instead.
        QCOMPARE(readBytes(folder.path(QStringLiteral("Data.ini.tessaron-bak"))), folder.opening);
    }

    // Nothing is written while the table is the file's: not at the first save, not after changes
    // that were undone. Whatever the file holds beyond the records stays, until a change.
    void unchangedTable_leavesTheFileAsItIs()
    {
        Folder folder;
        const QByteArray withNotes = folder.opening + "notes the user keeps\r\n";
        QVERIFY(writeBytes(folder.file, withNotes));
        const ino_t file = inodeOf(folder.file);
        Run run(folder.file);
        // Saving the table just loaded: same inode, same bytes including the notes, and no backup
        // made.
        QVERIFY(!run.session.save(run.table).failure);
        QCOMPARE(inodeOf(folder.file), file);
        QCOMPARE(readBytes(folder.file), withNotes);
        QCOMPARE(folder.names(), (QStringList {"Data.ini", "Data.ini.lock"}));

        // Copy of the loaded table, for undoing the change below.
        const PrizeTable opening = run.table;
        QVERIFY(!run.save(QStringLiteral("changed")).failure);
        // The first changing save backs up the file with its notes.
        QCOMPARE(readBytes(folder.path(QStringLiteral("Data.ini.tessaron-bak"))), withNotes);
        run.table = opening;
        // Back to the loaded table: the file now holds the run's change, so it is written again,
        // this time without the notes.
        QVERIFY(!run.session.save(run.table).failure);
        QCOMPARE(readBytes(folder.file), folder.opening);
        const ino_t saved = inodeOf(folder.file);
        // Same table again: the file already holds its bytes, so the inode stays.
        QVERIFY(!run.session.save(run.table).failure);
        QCOMPARE(inodeOf(folder.file), saved);
    }

    // The first save that changes the file's bytes keeps the file as it was, also where only its
    // layout changes: notes after the records, line feeds for line ends.
    void firstSaveOfOtherBytes_keepsTheFileAsItWas_data()
    {
        QTest::addColumn<QByteArray>("opening");
        const QByteArray blank = bytesOf(tableWith(QStringLiteral("opening")));
        // Extra bytes after the records; the table reads the same.
        QTest::newRow("notes after the records") << blank + "\x83\x81\x83\x82\r\n";
        QTest::newRow("line feeds") << QByteArray(blank).replace("\r\n", "\n");
        // The count reads as 1 either way, but encodes without the zero, so the bytes differ.
        QTest::newRow("a count with a leading zero")
            << QByteArray(blank).replace(",1\r\n", ",01\r\n");
    }

    void firstSaveOfOtherBytes_keepsTheFileAsItWas()
    {
        QFETCH(QByteArray, opening);
        Folder folder;
        QVERIFY(writeBytes(folder.file, opening));
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("changed")).failure);
        // The backup holds the layout the file had, while the file gets the plain encoding.
        QCOMPARE(readBytes(folder.path(QStringLiteral("Data.ini.tessaron-bak"))), opening);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("changed"))));
    }

    void backup_isNotWrittenThroughALink()
    {
        Folder folder;
        const QString precious = folder.path(QStringLiteral("precious"));
        QVERIFY(writeBytes(precious, "not a backup"));
        const QString backup = folder.path(QStringLiteral("Data.ini.tessaron-bak"));
        // The backup's name is a symbolic link to an unrelated file.
        QVERIFY(QFile::link(precious, backup));
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("changed")).failure);
        QCOMPARE(readBytes(precious), QByteArray("not a backup"));
        // The save replaced the link by a real file holding the opening bytes, and left the link's
        // target alone.
        QVERIFY(!QFileInfo(backup).isSymLink());
        QCOMPARE(readBytes(backup), folder.opening);
    }

    void saveOnFullDisk_keepsTheOldFileAndSaysSo()
    {
        Folder folder;
        Run run(folder.file);
        // A file size limit fails the writes as a full disk would, whoever runs the test.
        rlimit limit {};
        // Saved so the limit can be put back right after the save, before the checks and the tests
        // after this one.
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit restore = limit;
        // 1000 bytes, small enough that writing the encoded table goes past it.
        limit.rlim_cur = 1000;
        // Ignored, so going past the limit makes the write fail instead of ending the process with
        // SIGXFSZ.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto outcome = run.session.save(tableWith(QStringLiteral("too late")));
        ::setrlimit(RLIMIT_FSIZE, &restore);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind(), PrizeFileError::Kind::NotSaved);
        const QString message = outcome.failure->message();
        // The message starts with the file's path and a fixed lead-in and ends with a fixed
        // closing sentence; the cause lies between them.
        QVERIFY2(message.startsWith(folder.file + QStringLiteral(": ファイルを保存できません: ")),
                 qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("。元のファイルは変わっていません")),
                 qPrintable(message));
        QCOMPARE(readBytes(folder.file), folder.opening);
        // No temporary file is left from the failed write.
        QCOMPARE(folder.names(), (QStringList {"Data.ini", "Data.ini.lock"}));
    }

    void outsideVersion_isKeptBeforeTheSave()
    {
        Folder folder;
        Run run(folder.file);
        // A sync tool puts another version in place, as a new file.
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("from the other machine")));
        // Replaced by a new file through DurableFile, with no owner to hand it to.
        QVERIFY(!DurableFile::replace(folder.file, {outside}, std::nullopt).error);

        const auto outcome = run.save(QStringLiteral("this run"));
        QVERIFY(!outcome.failure);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("this run"))));
        const QStringList kept
            = QDir(folder.dir.path()).entryList({QStringLiteral("Data.ini.changed-*")});
        QCOMPARE(kept.size(), 1);
        // The kept name is Data.ini.changed- followed by 8 digits, a dash and 6 digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^Data\\.ini\\.changed-\\d{8}-\\d{6}$"))
                     .match(kept.first())
                     .hasMatch(),
                 qPrintable(kept.first()));
        QCOMPARE(readBytes(folder.path(kept.first())), outside);
        QCOMPARE(outcome.notes.size(), 1);
        // The save's single note names the kept copy.
        QVERIFY2(outcome.notes.first().contains(kept.first()), qPrintable(outcome.notes.first()));

        // Later saves go on as normal.
        const auto later = run.save(QStringLiteral("later"));
        QVERIFY(later.notes.isEmpty());
        QCOMPARE(QDir(folder.dir.path()).entryList({QStringLiteral("Data.ini.changed-*")}), kept);
    }

    void outsideChangeInPlace_isKeptToo()
    {
        Folder folder;
        Run run(folder.file);
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("edited in place")));
        // Rewritten in the same file, not replaced; the change is still found and kept.
        QVERIFY(writeBytes(folder.file, outside));
        const auto outcome = run.save(QStringLiteral("this run"));
        QVERIFY(!outcome.failure);
        QCOMPARE(outcome.notes.size(), 1);
        const QStringList kept
            = QDir(folder.dir.path()).entryList({QStringLiteral("Data.ini.changed-*")});
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readBytes(folder.path(kept.first())), outside);
    }

    // A version written by another program after this run's last save, and the window closes
    // with no further change: the run's records are not lost for want of a new edit.
    void outsideChange_withNothingNewOfTheRun_data()
    {
        QTest::addColumn<PrizeTable>("outsideTable");
        QTest::addColumn<bool>("runsVersionWritten");
        // Holds the run's prize and count and one more prize in design 9.
        PrizeTable superset = tableWith(QStringLiteral("saved"));
        superset.storeEntry(9, 0, "added elsewhere");
        // Outside files that drop the run's prize, or change its count from 1 to 7, get the run's
        // table written over them; the superset is left as it is.
        QTest::newRow("lacks the run's prize")
            << tableWith(QStringLiteral("restored by hand")) << true;
        QTest::newRow("lacks the run's count") << tableWith(QStringLiteral("saved"), 7) << true;
        QTest::newRow("holds every record of the run's, and more") << superset << false;
    }

    void outsideChange_withNothingNewOfTheRun()
    {
        QFETCH(PrizeTable, outsideTable);
        QFETCH(bool, runsVersionWritten);
        Folder folder;
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("saved")).failure);
        const QByteArray outside = bytesOf(outsideTable);
        QVERIFY(writeBytes(folder.file, outside));

        // The table is the one already saved, so only the outside change can make this save write.
        const auto outcome = run.session.save(run.table);
        QVERIFY(!outcome.failure);
        const QStringList kept
            = QDir(folder.dir.path()).entryList({QStringLiteral("Data.ini.changed-*")});
        if (runsVersionWritten) {
            QCOMPARE(readBytes(folder.file), bytesOf(run.table));
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readBytes(folder.path(kept.first())), outside);
            QCOMPARE(outcome.notes.size(), 1);
            QVERIFY2(outcome.notes.first().contains(kept.first()),
                     qPrintable(outcome.notes.first()));
        } else {
            // Holds all of the run's records, so it stays, nothing is kept beside it, and no note
            // is given.
            QCOMPARE(readBytes(folder.file), outside);
            QVERIFY(kept.isEmpty());
            QVERIFY(outcome.notes.isEmpty());
        }
    }

    void touchedOrRemovedFile_isNoOneElsesVersion_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::newRow("touched") << false;
        QTest::newRow("removed") << true;
    }

    void touchedOrRemovedFile_isNoOneElsesVersion()
    {
        QFETCH(bool, remove);
        Folder folder;
        Run run(folder.file);
        if (remove)
            QVERIFY(QFile::remove(folder.file));
        else
            setModified(folder.file, 5);
        const auto outcome = run.save(QStringLiteral("this run"));
        QVERIFY(!outcome.failure);
        QVERIFY(outcome.notes.isEmpty());
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("this run"))));
        QVERIFY(
            QDir(folder.dir.path()).entryList({QStringLiteral("Data.ini.changed-*")}).isEmpty());
    }

    void symbolicLink_isSavedThroughToItsTarget()
    {
        Folder folder;
        QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("real")));
        const QString real = folder.path(QStringLiteral("real/records.ini"));
        QVERIFY(QFile::rename(folder.file, real));
        // A relative target, so the link resolves from the folder that holds it.
        QVERIFY(QFile::link(QStringLiteral("real/records.ini"), folder.file));
        {
            Run run(folder.file);
            // The lock goes beside the link's target, not beside the link.
            QVERIFY(QFileInfo::exists(real + QStringLiteral(".lock")));
            QVERIFY(!run.save(QStringLiteral("through the link")).failure);
            // The link itself stays a link; the target gets the new bytes and the backup.
            QVERIFY(QFileInfo(folder.file).isSymLink());
            QCOMPARE(readBytes(real), bytesOf(tableWith(QStringLiteral("through the link"))));
            QCOMPARE(readBytes(real + QStringLiteral(".tessaron-bak")), folder.opening);
        }
        // After the run, the top folder holds just the link and real, and real has no lock left.
        QCOMPARE(folder.names(), (QStringList {"Data.ini", "real"}));
        QCOMPARE(namesIn(folder.path(QStringLiteral("real"))),
                 (QStringList {"records.ini", "records.ini.tessaron-bak"}));
    }

    void hardLink_isSplitBySaving()
    {
        Folder folder;
        const QString other = folder.path(QStringLiteral("other name"));
        // Both names share one inode before the save.
        QVERIFY(
            ::link(QFile::encodeName(folder.file).constData(), QFile::encodeName(other).constData())
            == 0);
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("new")).failure);
        // The save gave Data.ini a new file, so the other name keeps the old bytes.
        QCOMPARE(readBytes(other), folder.opening);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("new"))));
    }

    void leftovers_areRemovedOrOfferedOrKept_data()
    {
        // dataIni: Data.ini's bytes; name and bytes: the leftover; secondsAfterDataIni: its
        // modified time next to Data.ini's; offered: returned by leftover(); keptAs: the prefix of
        // a name it is kept as, empty for none; remains: still at its name.
        QTest::addColumn<QByteArray>("dataIni");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("secondsAfterDataIni");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("keptAs");
        QTest::addColumn<bool>("remains");
        const QByteArray opening = Folder().opening;
        const QByteArray whole = bytesOf(tableWith(QStringLiteral("unfinished")));
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("another program's")));
        const auto hash = [](const QByteArray &bytes) { return FileStamp::hashOf({bytes}); };
        // A save's temporary name: saveTag of the hash of the bytes being saved and of the file
        // being replaced, so whole bytes and their old file match it.
        const QString save
            = QStringLiteral("Data.ini.tessaron-") + saveTag(hash(whole), hash(opening));
        // Whole, newer than Data.ini and tagged for its bytes: offered and left in place.
        QTest::newRow("a save never swapped in, newer, whole")
            << opening << save << whole << 10 << true << QString() << true;
        // Only the first 4000 bytes: no longer the tagged bytes, so removed without an offer.
        QTest::newRow("a save never swapped in, cut off")
            << opening << save << whole.left(4000) << 10 << false << QString() << false;
        // Older than Data.ini: removed.
        QTest::newRow("a save never swapped in, older than Data.ini")
            << opening << save << whole << -10 << false << QString() << false;
        // Data.ini already holds the saved bytes and the leftover the old ones the tag names: the
        // leftover is removed.
        QTest::newRow("what a save swapped out: this run's version")
            << whole << save << opening << 10 << false << QString() << false;
        // Matches neither hash in the tag: kept as a changed- copy.
        QTest::newRow("what a save swapped out: another program's version")
            << whole << save << outside << -10 << false << QStringLiteral("Data.ini.changed-")
            << false;
        // A tag not the one saveTag gives for these bytes: whole and newer, it is kept as a
        // pending- copy, not offered.
        QTest::newRow("an earlier version's leftover, newer, whole")
            << opening << "Data.ini.tessaron-a1B2c3" << whole << 10 << false
            << QStringLiteral("Data.ini.pending-") << false;
        QTest::newRow("an earlier version's leftover, cut off")
            << opening << "Data.ini.tessaron-a1B2c3" << whole.left(4000) << 10 << false << QString()
            << false;
        // Temporary names of the backup and of a kept copy are removed.
        QTest::newRow("of the backup") << opening << "Data.ini.tessaron-bak.tessaron-Zz9Zz9"
                                       << whole << 10 << false << QString() << false;
        QTest::newRow("of a kept version")
            << opening << "Data.ini.changed-20261213-101010.tessaron-Zz9Zz9" << whole << 10 << false
            << QString() << false;
        // Names that only look alike stay, neither offered nor kept.
        QTest::newRow("a user's file of a like name") << opening << "Data.ini.tessaron-notes.txt"
                                                      << whole << 10 << false << QString() << true;
        QTest::newRow("another program's temporary file")
            << opening << "Data.ini.Ab12Cd" << whole << 10 << false << QString() << true;
    }

    void leftovers_areRemovedOrOfferedOrKept()
    {
        QFETCH(QByteArray, dataIni);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, secondsAfterDataIni);
        QFETCH(bool, offered);
        QFETCH(QString, keptAs);
        QFETCH(bool, remains);
        Folder folder;
        QVERIFY(writeBytes(folder.file, dataIni));
        const QString leftover = folder.path(name);
        QVERIFY(writeBytes(leftover, bytes));
        // Data.ini at now and the leftover the given seconds later, so which of them is newer is
        // set exactly.
        setModified(folder.file, 0);
        setModified(leftover, secondsAfterDataIni);

        PrizeFileSession session(folder.file);
        // The claim alone sorts the leftover out; Data.ini's bytes never change by it.
        QVERIFY(!session.claim());
        QCOMPARE(session.leftover().has_value(), offered);
        if (offered)
            QCOMPARE(session.leftover()->path, leftover);
        QCOMPARE(QFileInfo::exists(leftover), remains);
        QCOMPARE(readBytes(folder.file), dataIni);
        const QStringList kept = QDir(folder.dir.path())
                                     .entryList({QStringLiteral("Data.ini.changed-*"),
                                                 QStringLiteral("Data.ini.pending-*")});
        // No changed- or pending- copy unless the row names one; the copy holds the leftover's
        // bytes.
        if (keptAs.isEmpty()) {
            QVERIFY2(kept.isEmpty(), qPrintable(kept.join(u' ')));
        } else {
            QCOMPARE(kept.size(), 1);
            QVERIFY2(kept.first().startsWith(keptAs), qPrintable(kept.first()));
            QCOMPARE(readBytes(folder.path(kept.first())), bytes);
            // Said at start, by the name it is kept as.
            if (keptAs.contains(QStringLiteral("changed"))) {
                QVERIFY(session.startNote());
                QVERIFY2(session.startNote()->contains(kept.first()),
                         qPrintable(*session.startNote()));
            }
        }
    }

    // Neither answer drops a version: the one not chosen is kept beside the file.
    void leftover_takenBackOrDropped_data()
    {
        QTest::addColumn<bool>("takeBack");
        QTest::newRow("taken back") << true;
        QTest::newRow("dropped") << false;
    }

    void leftover_takenBackOrDropped()
    {
        QFETCH(bool, takeBack);
        Folder folder;
        const QByteArray unfinished = bytesOf(tableWith(QStringLiteral("unfinished")));
        // Tagged as a save of unfinished over the opening bytes.
        const QString leftover = folder.path(
            QStringLiteral("Data.ini.tessaron-")
            + saveTag(FileStamp::hashOf({unfinished}), FileStamp::hashOf({folder.opening})));
        QVERIFY(writeBytes(leftover, unfinished));
        // Data.ini set 10 s back, so the leftover is the newer one and is offered.
        setModified(folder.file, -10);

        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        QVERIFY(session.leftover());
        if (takeBack)
            QVERIFY(!session.takeBackLeftover());
        else
            session.dropLeftover();
        QCOMPARE(readBytes(folder.file), takeBack ? unfinished : folder.opening);
        const QStringList names = folder.names();
        // Names sort as Data.ini, Data.ini.lock, then the third: 'l' before 'p' and 'r', so
        // pending- or replaced- comes last.
        QCOMPARE(names.size(), 3);
        QCOMPARE(names.mid(0, 2), (QStringList {"Data.ini", "Data.ini.lock"}));
        const QString notChosen = names.at(2);
        QVERIFY2(notChosen.startsWith(takeBack ? QStringLiteral("Data.ini.replaced-")
                                               : QStringLiteral("Data.ini.pending-")),
                 qPrintable(notChosen));
        // Taking back keeps the opening bytes as replaced-; dropping keeps unfinished as pending-.
        QCOMPARE(readBytes(folder.path(notChosen)), takeBack ? folder.opening : unfinished);
    }

    // Nothing is locked or made beside a path that names no file: a link to a folder would put
    // the lock file beside that folder.
    void notAFile_isRefusedBeforeTheLock_data()
    {
        QTest::addColumn<QString>("linkTarget");
        QTest::newRow("FIFO") << QString();
        QTest::newRow("link to a folder") << QStringLiteral("elsewhere");
    }

    void notAFile_isRefusedBeforeTheLock()
    {
        QFETCH(QString, linkTarget);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Data.ini"));
        if (linkTarget.isEmpty()) {
            // A FIFO at the file's name, or a symbolic link to a folder.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else {
            QVERIFY(QDir(dir.path()).mkdir(linkTarget));
            QVERIFY(QFile::link(dir.filePath(linkTarget), file));
        }
        const QStringList before = namesIn(dir.path());

        PrizeFileSession session(file);
        const auto refusal = session.claim();
        QVERIFY(refusal);
        QCOMPARE(refusal->kind(), PrizeFileError::Kind::NotAFile);
        // Refused as NotAFile with the folder's names unchanged: no lock file was made.
        QCOMPARE(namesIn(dir.path()), before);
    }

    // A FIFO would keep an open waiting, and a device is no lock of this program's.
    void foreignThingAtTheLocksName_isRefusedWithoutWaiting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("thing");
        QTest::newRow("FIFO") << QStringLiteral("Data.ini.lock") << QStringLiteral("fifo");
        QTest::newRow("link to /dev/zero")
            << QStringLiteral("Data.ini.lock") << QStringLiteral("zero");
        QTest::newRow("folder") << QStringLiteral("Data.ini.lock") << QStringLiteral("folder");
    }

    void foreignThingAtTheLocksName_isRefusedWithoutWaiting()
    {
        QFETCH(QString, name);
        QFETCH(QString, thing);
        Folder folder;
        const QString path = folder.path(name);
        // A FIFO, a link to /dev/zero, or a folder at the lock's name.
        if (thing == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (thing == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else {
            QVERIFY(QDir(folder.dir.path()).mkdir(name));
        }
        const QStringList before = folder.names();

        PrizeFileSession session(folder.file);
        const auto refusal = session.claim();
        QVERIFY(refusal);
        // Refused as ForeignLock, the message naming the lock's name before a fixed text.
        QCOMPARE(refusal->kind(), PrizeFileError::Kind::ForeignLock);
        QVERIFY2(
            refusal->message().contains(name + QStringLiteral(" が通常のファイルではありません")),
            qPrintable(refusal->message()));
        // Nothing was removed or made, and Data.ini is untouched.
        QCOMPARE(folder.names(), before);
        QCOMPARE(readBytes(folder.file), folder.opening);
    }

    // A refused file comes with the newest copy beside it that would open, to put back.
    void refusal_offersTheNewestWholeCopy_data()
    {
        QTest::addColumn<QByteArray>("dataIni");
        // Each entry is name:seconds from now; a trailing ! writes the copy with the damaged bytes
        // instead of the opening ones.
        QTest::addColumn<QStringList>("copies"); // name:seconds from now, oldest first
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("remedy");
        // A line break before an empty table's bytes, enough to make the load fail.
        const QByteArray blankLine = "\r\n" + bytesOf(PrizeTable());
        // Lead-in of the second paragraph, present only when Data.ini exists.
        const QString mend = QStringLiteral("ファイルを直すか、");
        QTest::newRow("a damaged file and no copies")
            << blankLine << QStringList() << QString() << QString();
        QTest::newRow("a damaged file and its backup")
            << blankLine << QStringList {"Data.ini.tessaron-bak:-100"} << "Data.ini.tessaron-bak"
            << mend;
        QTest::newRow("a damaged file and a backup of an earlier version of the program")
            << blankLine << QStringList {"Data.ini.bak:-100"} << "Data.ini.bak" << mend;
        // The newest copy that loads is offered, here the kept one at -50 s over the backup at
        // -100 s.
        QTest::newRow("a kept version newer than the backup")
            << blankLine
            << QStringList {"Data.ini.bak:-100", "Data.ini.changed-20260101-120000:-50"}
            << "Data.ini.changed-20260101-120000" << mend;
        // The newer copy is damaged too, so the backup is offered.
        QTest::newRow("a damaged kept version newer than the backup")
            << blankLine
            << QStringList {"Data.ini.bak:-100", "Data.ini.changed-20260101-120000:-50!"}
            << "Data.ini.bak" << mend;
        QTest::newRow("no file, and its backup")
            << QByteArray() << QStringList {"Data.ini.bak:-100"} << "Data.ini.bak" << QString();
        // A user's copy with another name is never offered.
        QTest::newRow("a user's file of a like name")
            << blankLine << QStringList {"Data.ini.old:-100"} << QString() << QString();
    }

    void refusal_offersTheNewestWholeCopy()
    {
        QFETCH(QByteArray, dataIni);
        QFETCH(QStringList, copies);
        QFETCH(QString, offered);
        QFETCH(QString, remedy);
        Folder folder;
        // An empty dataIni means no Data.ini; the claim still succeeds and the load fails.
        if (dataIni.isEmpty())
            QVERIFY(QFile::remove(folder.file));
        else
            QVERIFY(writeBytes(folder.file, dataIni));
        for (const QString &copy : copies) {
            const QString name = copy.section(QLatin1Char(':'), 0, 0);
            // For "Data.ini.changed-20260101-120000:-50!" this gives name up to the colon, seconds
            // "-50!", then damaged true and seconds -50.
            QString seconds = copy.section(QLatin1Char(':'), 1);
            const bool damaged = seconds.endsWith(QLatin1Char('!'));
            seconds.remove(QLatin1Char('!'));
            QVERIFY(writeBytes(folder.path(name), damaged ? dataIni : folder.opening));
            setModified(folder.path(name), seconds.toInt());
        }

        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        PrizeTable table;
        const auto failure = session.load(table);
        QVERIFY(failure);
        // Paragraphs are split at blank lines: one when nothing is offered, two when a copy is.
        const QStringList paragraphs = failure->message().split(QStringLiteral("\n\n"));
        if (offered.isEmpty()) {
            QCOMPARE(paragraphs.size(), 1);
            return;
        }
        QCOMPARE(paragraphs.size(), 2);
        // The offered copy's modified time, formatted yyyy/MM/dd HH:mm, as the message shows it.
        const QString when = QFileInfo(folder.path(offered))
                                 .lastModified()
                                 .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
        QCOMPARE(
            paragraphs.at(1),
            remedy
                + QStringLiteral("%1（%2 の状態）を Data.ini に戻せば開けます").arg(offered, when));
    }

    void writableFolder_hasNoStartNote()
    {
        Folder folder;
        Run run(folder.file);
        // A writable folder gives no start note.
        QVERIFY(!run.session.startNote());
    }
};

QTEST_GUILESS_MAIN(PrizeFileSessionTest)
#include "tst_prizefilesession.moc"
