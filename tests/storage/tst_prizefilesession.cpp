// How a run holds the prize file: one writer, the records before its changes kept, other programs'
// changes kept and noticed, links followed, the leftovers of saves that did not finish, what it
// refuses before it starts, and the earlier version or the blank file it opens instead.
#include "storage/durablefile.h"
#include "storage/filestamp.h"
#include "storage/leftovers.h"
#include "storage/prizefile.h"
#include "storage/prizefilesession.h"
#include "storage/sessionnotes.h"
#include "storage/systemerror.h"

#include "recordfiles.h"
#include "sessionfixtures.h"

#include <QCoreApplication>
#include <QCryptographicHash>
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

// A folder with Data.ini holding a table with one prize, "opening", and the user's data folder.
struct Folder
{
    DataHome data;
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Data.ini"));
    QByteArray opening = bytesOf(tableWith(QStringLiteral("opening")));

    Folder() { writeBytes(file, opening); }

    QString path(const QString &name) const { return dir.filePath(name); }
    QStringList names() const { return namesIn(dir.path()); }
};

// A lock file of a process that has ended without unlocking it.
void leaveLockOfAKilledRun(const QString &file)
{
    const pid_t child = ::fork();
    if (child == 0) {
        QLockFile lock(file + QStringLiteral(".lock"));
        ::_exit(lock.tryLock() ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void setModified(const QString &path, qint64 secondsFromNow)
{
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
        Run first(folder.file);
        PrizeFileSession second(folder.file);
        const auto refusal = second.claim();
        QVERIFY(refusal);
        QCOMPARE(refusal->kind(), PrizeFileError::Kind::InUse);
        const QString message = refusal->message();
        QVERIFY2(message.contains(
                     QStringLiteral("プロセス番号 %1").arg(QCoreApplication::applicationPid())),
                 qPrintable(message));
        QVERIFY2(message.startsWith(folder.file), qPrintable(message));
        QCOMPARE(readBytes(folder.file), folder.opening);
    }

    void runThatEnded_letsTheNextOneIn()
    {
        Folder folder;
        {
            Run first(folder.file);
            QVERIFY(folder.names().contains(QStringLiteral("Data.ini.lock")));
        }
        QCOMPARE(folder.names(), QStringList {"Data.ini"});
        Run second(folder.file);
    }

    void lockOfAKilledRun_isTakenOver()
    {
        Folder folder;
        leaveLockOfAKilledRun(folder.file);
        QVERIFY(folder.names().contains(QStringLiteral("Data.ini.lock")));
        Run run(folder.file);
    }

    // Only a live process's lock keeps the file: what a lock file says is no lock.
    void lockFileNoProcessHolds_isTakenOverWithoutAWord_data()
    {
        QTest::addColumn<QByteArray>("says");
        QTest::addColumn<qint64>("size");
        QTest::newRow("empty, as a full disk leaves it") << QByteArray() << qint64(0);
        QTest::newRow("a process number now another program's") << QByteArray("1\ntessaron\n")
                + QSysInfo::machineHostName().toUtf8() + '\n' << qint64(0);
        QTest::newRow("this very process, as if its number came round again")
            << QByteArray::number(QCoreApplication::applicationPid()) + "\ntessaron\n"
                + QSysInfo::machineHostName().toUtf8() + '\n'
            << qint64(0);
        QTest::newRow("another machine's") << QByteArray("4242\ntessaron\nfar-away\n") << qint64(0);
        QTest::newRow("nonsense") << QByteArray("\xff\x00\x01 not a lock") << qint64(0);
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
            QVERIFY(!run.session.startNote());
            // Held now: a second copy is refused, naming this process.
            PrizeFileSession second(folder.file);
            const auto refusal = second.claim();
            QVERIFY(refusal);
            QVERIFY2(refusal->message().contains(
                         QStringLiteral("プロセス番号 %1").arg(QCoreApplication::applicationPid())),
                     qPrintable(refusal->message()));
        }
        QCOMPARE(folder.names(), QStringList {"Data.ini"});
    }

    // Any process may hold the lock: it is called this program only where its name says so.
    void liveHolder_isNamedWithHowToTell_data()
    {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("named");
        QTest::newRow("a copy of this program")
            << QByteArray("tessaron")
            << QStringLiteral("すでにほかの Tessaron（プロセス番号 %1）が開いています");
        QTest::newRow("another program")
            << QByteArray("flock")
            << QStringLiteral("ほかのプロセス（プロセス番号 %1、名前 flock）が Data.ini.lock "
                              "のロックを持っています");
    }

    void liveHolder_isNamedWithHowToTell()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, named);
        Folder folder;
        HeldLock holder(folder.file + QStringLiteral(".lock"), std::nullopt, program);
        const pid_t child = holder.pid();
        QVERIFY(child > 0);
        PrizeFileSession session(folder.file);
        const auto refusal = session.claim();
        holder.let();
        QVERIFY(refusal);
        QCOMPARE(refusal->kind(), PrizeFileError::Kind::InUse);
        const QString message = refusal->message();
        QVERIFY2(message.contains(named.arg(child)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("ps -p %1").arg(child)), qPrintable(message));

        // Once it is gone, the next start takes the file.
        Run run(folder.file);
    }

    // The lock file removed while a run holds the file (by hand, or by a tool that tidies
    // folders): a second copy, in this process or in another, is still kept out.
    void lockFileRemovedWhileHeld_stillKeepsASecondCopyOut()
    {
        Folder folder;
        Run first(folder.file);
        QVERIFY(QFile::remove(folder.path(QStringLiteral("Data.ini.lock"))));
        PrizeFileSession second(folder.file);
        const auto refusal = second.claim();
        QVERIFY(refusal);
        QCOMPARE(refusal->kind(), PrizeFileError::Kind::InUse);
        QVERIFY2(refusal->message().contains(
                     QStringLiteral("プロセス番号 %1").arg(QCoreApplication::applicationPid())),
                 qPrintable(refusal->message()));
        const pid_t child = ::fork();
        if (child == 0) {
            PrizeFileSession other(folder.file);
            const auto otherRefusal = other.claim();
            ::_exit(otherRefusal && otherRefusal->kind() == PrizeFileError::Kind::InUse ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "another process was let in");
        QCOMPARE(readBytes(folder.file), folder.opening);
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
            QVERIFY(QDir(dir.path()).rename(QStringLiteral("before"), QStringLiteral("after")));
            const auto outcome = run.save(QStringLiteral("saved after the move"));
            QVERIFY(!outcome.failure);
            QCOMPARE(outcome.notes, QStringList {folderMovedNote()});
            QCOMPARE(readBytes(dir.filePath(QStringLiteral("after/Data.ini"))),
                     bytesOf(tableWith(QStringLiteral("saved after the move"))));
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("before"))));
        }
        // Its lock went with it, and goes with the run; its versions are kept where it is now.
        QCOMPARE(namesIn(dir.filePath(QStringLiteral("after"))),
                 (QStringList {"Data.ini", "Data.ini.versions"}));
        QCOMPARE(
            versionsOf(dir.filePath(QStringLiteral("after/Data.ini")), QStringLiteral("opened"))
                .size(),
            1);
    }

    void save_beforeLoad_writesNothing()
    {
        Folder folder;
        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        const auto outcome = session.save(tableWith(QStringLiteral("never")));
        QVERIFY(!outcome.failure);
        QCOMPARE(readBytes(folder.file), folder.opening);
    }

    // The file as it was opened, kept once a run changes it: one version for the run.
    void firstChangingSave_keepsTheOpeningFileAsAVersion()
    {
        Folder folder;
        // Line ends of another system: the version is the file as it was, byte for byte.
        const QByteArray opening = QByteArray(folder.opening).replace("\r\n", "\n");
        QVERIFY(writeBytes(folder.file, opening));
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("first")).failure);
        const QStringList versions = versionsOf(folder.file);
        QCOMPARE(versions.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^opened-\\d{8}-\\d{6}\\.ini$"))
                     .match(versions.first())
                     .hasMatch(),
                 qPrintable(versions.first()));
        const QString backup = versionPath(folder.file, versions.first());
        QCOMPARE(readBytes(backup), opening);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("first"))));

        const ino_t backupFile = inodeOf(backup);
        QVERIFY(!run.save(QStringLiteral("second")).failure);
        QCOMPARE(versionsOf(folder.file), versions);
        QCOMPARE(inodeOf(backup), backupFile);
        QCOMPARE(readBytes(backup), opening);
        QCOMPARE(folder.names(), (QStringList {"Data.ini", "Data.ini.lock", "Data.ini.versions"}));
    }

    // Each run that changes the file keeps the file as it opened it: no run's version replaces an
    // earlier one's.
    void eachChangingRun_keepsItsOwnVersion()
    {
        Folder folder;
        const QStringList names {"first", "second", "third"};
        for (const QString &name : names) {
            Run run(folder.file);
            QVERIFY(!run.save(name).failure);
        }
        QStringList kept;
        for (const QString &version : versionsOf(folder.file, QStringLiteral("opened"))) {
            PrizeTable table;
            QVERIFY(!PrizeFile::load(versionPath(folder.file, version), table));
            kept << table.name(12, 0);
        }
        kept.sort();
        // As each run opened it: the opening prize, then what the first and second runs saved.
        QCOMPARE(kept, (QStringList {"first", "opening", "second"}));
    }

    // Nothing is made for a run that changes nothing, and the backup an earlier version of the
    // program kept beside the file stays as it is.
    void runWithoutChanges_keepsNoVersion()
    {
        Folder folder;
        const QString backup = folder.path(QStringLiteral("Data.ini.tessaron-bak"));
        QVERIFY(writeBytes(backup, "a good backup"));
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("opening")).failure);
        QCOMPARE(readBytes(backup), QByteArray("a good backup"));
        QCOMPARE(folder.names(),
                 (QStringList {"Data.ini", "Data.ini.lock", "Data.ini.tessaron-bak"}));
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
        const QStringList versions = versionsOf(folder.file, QStringLiteral("opened"));
        QCOMPARE(versions.size(), 1);
        QCOMPARE(readBytes(versionPath(folder.file, versions.first())), folder.opening);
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
        QVERIFY(!run.session.save(run.table).failure);
        QCOMPARE(inodeOf(folder.file), file);
        QCOMPARE(readBytes(folder.file), withNotes);
        QCOMPARE(folder.names(), (QStringList {"Data.ini", "Data.ini.lock"}));

        const PrizeTable opening = run.table;
        QVERIFY(!run.save(QStringLiteral("changed")).failure);
        QCOMPARE(readBytes(versionPath(folder.file, versionsOf(folder.file).value(0))), withNotes);
        run.table = opening;
        QVERIFY(!run.session.save(run.table).failure);
        QCOMPARE(readBytes(folder.file), folder.opening);
        const ino_t saved = inodeOf(folder.file);
        QVERIFY(!run.session.save(run.table).failure);
        QCOMPARE(inodeOf(folder.file), saved);
    }

    // The first save that changes the file's bytes keeps the file as it was, also where only its
    // layout changes: notes after the records, line feeds for line ends.
    void firstSaveOfOtherBytes_keepsTheFileAsItWas_data()
    {
        QTest::addColumn<QByteArray>("opening");
        const QByteArray blank = bytesOf(tableWith(QStringLiteral("opening")));
        QTest::newRow("notes after the records") << blank + "\x83\x81\x83\x82\r\n";
        QTest::newRow("line feeds") << QByteArray(blank).replace("\r\n", "\n");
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
        QCOMPARE(readBytes(versionPath(folder.file, versionsOf(folder.file).value(0))), opening);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("changed"))));
    }

    // A link at the name a version would take is passed over, not written through.
    void version_isNotWrittenThroughALink()
    {
        Folder folder;
        const QString precious = folder.path(QStringLiteral("precious"));
        QVERIFY(writeBytes(precious, "not a version"));
        QVERIFY(QDir().mkdir(folder.file + QStringLiteral(".versions")));
        Run run(folder.file);
        // The names of this second and the next few.
        QStringList links;
        const QDateTime now = QDateTime::currentDateTime();
        for (int second = 0; second < 3; ++second) {
            const QString name = KeptVersion::stemOf(KeptVersion::Kind::Opened, now.addSecs(second))
                + KeptVersion::suffix();
            QVERIFY(QFile::link(precious, versionPath(folder.file, name)));
            links << name;
        }
        QVERIFY(!run.save(QStringLiteral("changed")).failure);
        QCOMPARE(readBytes(precious), QByteArray("not a version"));
        for (const QString &link : links)
            QVERIFY(QFileInfo(versionPath(folder.file, link)).isSymLink());
        QStringList versions = versionsOf(folder.file);
        for (const QString &link : links)
            versions.removeAll(link);
        QCOMPARE(versions.size(), 1);
        QCOMPARE(readBytes(versionPath(folder.file, versions.first())), folder.opening);
    }

    void saveOnFullDisk_keepsTheOldFileAndSaysSo()
    {
        Folder folder;
        Run run(folder.file);
        // A file size limit fails the writes as a full disk would, whoever runs the test.
        rlimit limit {};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit restore = limit;
        limit.rlim_cur = 1000;
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto outcome = run.session.save(tableWith(QStringLiteral("too late")));
        ::setrlimit(RLIMIT_FSIZE, &restore);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(outcome.failure);
        QCOMPARE(outcome.failure->kind(), PrizeFileError::Kind::NotSaved);
        const QString message = outcome.failure->message();
        QVERIFY2(message.startsWith(folder.file + QStringLiteral(": ファイルを保存できません: ")),
                 qPrintable(message));
        QVERIFY2(message.endsWith(QStringLiteral("。元のファイルは変わっていません")),
                 qPrintable(message));
        QCOMPARE(readBytes(folder.file), folder.opening);
        QCOMPARE(folder.names(), (QStringList {"Data.ini", "Data.ini.lock", "Data.ini.versions"}));
        QCOMPARE(versionsOf(folder.file), QStringList());
    }

    void outsideVersion_isKeptBeforeTheSave()
    {
        Folder folder;
        Run run(folder.file);
        // A sync tool puts another version in place, as a new file.
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("from the other machine")));
        QVERIFY(!DurableFile::replace(folder.file, {outside}, std::nullopt).error);

        const auto outcome = run.save(QStringLiteral("this run"));
        QVERIFY(!outcome.failure);
        // Merged: the prize the other machine added stands beside this run's.
        const PrizeTable merged = tableWith(QStringList {"this run", "from the other machine"});
        QCOMPARE(readBytes(folder.file), bytesOf(merged));
        QVERIFY(outcome.merged);
        QCOMPARE(outcome.merged->from, tableWith(QStringLiteral("this run")));
        QCOMPARE(outcome.merged->to, merged);
        const QStringList kept = versionsOf(folder.file, QStringLiteral("changed"));
        QCOMPARE(kept.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("^changed-\\d{8}-\\d{6}\\.ini$"))
                     .match(kept.first())
                     .hasMatch(),
                 qPrintable(kept.first()));
        QCOMPARE(readBytes(versionPath(folder.file, kept.first())), outside);
        QCOMPARE(outcome.notes.size(), 1);
        QVERIFY2(outcome.notes.first().contains(kept.first()), qPrintable(outcome.notes.first()));

        // Later saves go on as normal.
        const auto later = run.save(QStringLiteral("later"));
        QVERIFY(later.notes.isEmpty());
        QCOMPARE(versionsOf(folder.file, QStringLiteral("changed")), kept);
    }

    void outsideChangeInPlace_isKeptToo()
    {
        Folder folder;
        Run run(folder.file);
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("edited in place")));
        QVERIFY(writeBytes(folder.file, outside));
        const auto outcome = run.save(QStringLiteral("this run"));
        QVERIFY(!outcome.failure);
        QCOMPARE(outcome.notes.size(), 1);
        const QStringList kept = versionsOf(folder.file, QStringLiteral("changed"));
        QCOMPARE(kept.size(), 1);
        QCOMPARE(readBytes(versionPath(folder.file, kept.first())), outside);
    }

    // The run's records never wait on keeping another program's version. Where the folder beside
    // the file takes no version, the user's own folder does; where neither does, its bytes are
    // copied to a private temporary file that the error output names. Both when a save finds it
    // and when a look does.
    void outsideVersion_whereNoFolderOfVersionsTakesIt_data()
    {
        QTest::addColumn<bool>("homeBlocked");
        QTest::addColumn<bool>("byALook");
        QTest::newRow("the folder beside is a file: kept at home") << false << false;
        QTest::newRow("neither folder: a temporary copy") << true << false;
        QTest::newRow("neither folder, found by a look: a temporary copy") << true << true;
    }

    void outsideVersion_whereNoFolderOfVersionsTakesIt()
    {
        QFETCH(bool, homeBlocked);
        QFETCH(bool, byALook);
        Folder folder;
        QTemporaryDir temporary;
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        QVERIFY(writeBytes(folder.file + QStringLiteral(".versions"), "a file of the user's"));
        if (homeBlocked) {
            const QString dataHome = folder.path(QStringLiteral("data"));
            QVERIFY(writeBytes(dataHome, "no folder"));
            qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        }
        Run run(folder.file);
        QCOMPARE(run.session.startNote().value_or(QString()),
                 versionsFolderRefusedNote(QStringLiteral("Data.ini.versions"),
                                           VersionShelf::Refusal::NotAFolder));
        QVERIFY(!run.save(QStringLiteral("mine")).failure);
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        QVERIFY(!DurableFile::replace(folder.file, {outside}, std::nullopt).error);

        QStringList notes;
        QStringList details;
        if (byALook) {
            const auto change = run.session.noticeOutsideChange();
            QVERIFY(change);
            QVERIFY(change->notKept);
            QVERIFY(change->lacksRunsRecords);
            notes << change->notes;
            details << change->details;
        }
        const auto outcome = run.save(QStringLiteral("mine"), 2);
        qunsetenv("TMPDIR");
        QVERIFY(!outcome.failure);
        // A look hands the other program's records to the window, which merges them; a save
        // that finds them merges them itself.
        PrizeTable written = tableWith(QStringLiteral("mine"), 2);
        if (!byALook)
            written.setSlot(12, 1, "outside", 1);
        QCOMPARE(readBytes(folder.file), bytesOf(written));
        notes << outcome.notes;
        details << outcome.details;
        if (!homeBlocked) {
            const QString home = VersionShelf::usersFolderOf(folder.file);
            const QStringList kept = namesIn(home).filter(QStringLiteral("changed-"));
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readBytes(home + QLatin1Char('/') + kept.first()), outside);
            QVERIFY2(notes.contains(keptChangedNote(kept.first())), qPrintable(notes.join(u'|')));
            QVERIFY(details.isEmpty());
            return;
        }
        // Kept once, named in full on the error output, private to the user.
        const QStringList copies = namesIn(temporary.path());
        QCOMPARE(copies.size(), 1);
        const QString copy = temporary.filePath(copies.first());
        QCOMPARE(readBytes(copy), outside);
        QCOMPARE(QFileInfo(copy).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        QCOMPARE(details.size(), 1);
        QVERIFY2(details.first().contains(copy), qPrintable(details.first()));
        QVERIFY2(notes.contains(othersCopiedNote(SystemError {ENOTDIR}.text())),
                 qPrintable(notes.join(u'|')));
        // Nothing says a version was kept; the opened version could not be, and says so.
        for (const QString &note : std::as_const(notes))
            QVERIFY2(!note.startsWith(keptChangedNote({}).left(8)), qPrintable(note));
    }

    // A version written by another program after this run's last save, and the window closes
    // with no further change: the other program's changes stand, and what they took from the
    // run's records is kept as a version first; a blank file is no change of the records.
    void outsideChange_withNothingNewOfTheRun_data()
    {
        QTest::addColumn<PrizeTable>("outsideTable");
        QTest::addColumn<bool>("runsVersionKept");
        QTest::addColumn<bool>("runsVersionWritten");
        PrizeTable superset = tableWith(QStringLiteral("saved"));
        superset.storeEntry(9, 0, "added elsewhere");
        QTest::newRow("lacks the run's prize")
            << tableWith(QStringLiteral("restored by hand")) << true << false;
        QTest::newRow("lacks the run's count")
            << tableWith(QStringLiteral("saved"), 7) << true << false;
        QTest::newRow("a blank file") << PrizeTable() << false << true;
        QTest::newRow("holds every record of the run's, and more") << superset << false << false;
    }

    void outsideChange_withNothingNewOfTheRun()
    {
        QFETCH(PrizeTable, outsideTable);
        QFETCH(bool, runsVersionKept);
        QFETCH(bool, runsVersionWritten);
        Folder folder;
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("saved")).failure);
        const QByteArray outside = bytesOf(outsideTable);
        QVERIFY(writeBytes(folder.file, outside));

        const auto outcome = run.session.save(run.table);
        QVERIFY(!outcome.failure);
        const QStringList kept = versionsOf(folder.file, QStringLiteral("changed"));
        const QStringList before = versionsOf(folder.file, QStringLiteral("before-merge"));
        if (runsVersionWritten || runsVersionKept) {
            QCOMPARE(readBytes(folder.file),
                     bytesOf(runsVersionWritten ? run.table : outsideTable));
            QCOMPARE(kept.size(), 1);
            QCOMPARE(readBytes(versionPath(folder.file, kept.first())), outside);
            QVERIFY2(outcome.notes.join(u'|').contains(kept.first()),
                     qPrintable(outcome.notes.join(u'|')));
        } else {
            QCOMPARE(readBytes(folder.file), outside);
            QVERIFY(kept.isEmpty());
            QVERIFY(outcome.notes.isEmpty());
        }
        QCOMPARE(before.size(), runsVersionKept ? 1 : 0);
        if (runsVersionKept) {
            QCOMPARE(readBytes(versionPath(folder.file, before.first())), bytesOf(run.table));
            QVERIFY2(outcome.notes.join(u'|').contains(before.first()),
                     qPrintable(outcome.notes.join(u'|')));
            QVERIFY(outcome.merged);
            QCOMPARE(outcome.merged->to, outsideTable);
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
        QVERIFY(versionsOf(folder.file, QStringLiteral("changed")).isEmpty());
    }

    void symbolicLink_isSavedThroughToItsTarget()
    {
        Folder folder;
        QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("real")));
        const QString real = folder.path(QStringLiteral("real/records.ini"));
        QVERIFY(QFile::rename(folder.file, real));
        QVERIFY(QFile::link(QStringLiteral("real/records.ini"), folder.file));
        {
            Run run(folder.file);
            QVERIFY(QFileInfo::exists(real + QStringLiteral(".lock")));
            QVERIFY(!run.save(QStringLiteral("through the link")).failure);
            QVERIFY(QFileInfo(folder.file).isSymLink());
            QCOMPARE(readBytes(real), bytesOf(tableWith(QStringLiteral("through the link"))));
            QCOMPARE(readBytes(versionPath(real, versionsOf(real).value(0))), folder.opening);
        }
        QCOMPARE(folder.names(), (QStringList {"Data.ini", "real"}));
        QCOMPARE(namesIn(folder.path(QStringLiteral("real"))),
                 (QStringList {"records.ini", "records.ini.versions"}));
    }

    void hardLink_isSplitBySaving()
    {
        Folder folder;
        const QString other = folder.path(QStringLiteral("other name"));
        QVERIFY(
            ::link(QFile::encodeName(folder.file).constData(), QFile::encodeName(other).constData())
            == 0);
        Run run(folder.file);
        QVERIFY(!run.save(QStringLiteral("new")).failure);
        QCOMPARE(readBytes(other), folder.opening);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("new"))));
    }

    void leftovers_areRemovedOrOfferedOrKept_data()
    {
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
        const QString save
            = QStringLiteral("Data.ini.tessaron-") + saveTag(hash(whole), hash(opening));
        QTest::newRow("a save never swapped in, newer, whole")
            << opening << save << whole << 10 << true << QString() << true;
        QTest::newRow("a save never swapped in, cut off")
            << opening << save << whole.left(4000) << 10 << false << QString() << false;
        QTest::newRow("a save never swapped in, older than Data.ini")
            << opening << save << whole << -10 << false << QString() << false;
        QTest::newRow("what a save swapped out: this run's version")
            << whole << save << opening << 10 << false << QString() << false;
        QTest::newRow("what a save swapped out: another program's version")
            << whole << save << outside << -10 << false << QStringLiteral("changed-") << false;
        // Earlier versions of the program named their saves by SHA-256.
        const auto earlierHash = [](const QByteArray &bytes) {
            return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        };
        const QString earlierSave = QStringLiteral("Data.ini.tessaron-")
            + saveTag(earlierHash(whole), earlierHash(opening));
        QTest::newRow("an earlier version's save never swapped in, newer, whole")
            << opening << earlierSave << whole << 10 << true << QString() << true;
        QTest::newRow("an earlier version's save never swapped in, cut off")
            << opening << earlierSave << whole.left(4000) << 10 << false << QString() << false;
        QTest::newRow("an earlier version's save never swapped in, older than Data.ini")
            << opening << earlierSave << whole << -10 << false << QString() << false;
        QTest::newRow("what an earlier version's save swapped out: that run's version")
            << whole << earlierSave << opening << 10 << false << QString() << false;
        QTest::newRow("what an earlier version's save swapped out: another program's version")
            << whole << earlierSave << outside << -10 << false << QStringLiteral("changed-")
            << false;
        QTest::newRow("an earlier version's leftover, newer, whole")
            << opening << "Data.ini.tessaron-a1B2c3" << whole << 10 << false
            << QStringLiteral("pending-") << false;
        QTest::newRow("the start of a blank file, cut off by a kill before its name")
            << opening << "Data.ini.tessaron-a1B2c3" << bytesOf(PrizeTable()) << 10 << false
            << QString() << false;
        QTest::newRow("an earlier version's leftover, cut off")
            << opening << "Data.ini.tessaron-a1B2c3" << whole.left(4000) << 10 << false << QString()
            << false;
        QTest::newRow("of the backup") << opening << "Data.ini.tessaron-bak.tessaron-Zz9Zz9"
                                       << whole << 10 << false << QString() << false;
        QTest::newRow("of a kept version")
            << opening << "Data.ini.changed-20261213-101010.tessaron-Zz9Zz9" << whole << 10 << false
            << QString() << false;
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
        setModified(folder.file, 0);
        setModified(leftover, secondsAfterDataIni);

        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        QCOMPARE(session.leftover().has_value(), offered);
        if (offered)
            QCOMPARE(session.leftover()->path, leftover);
        QCOMPARE(QFileInfo::exists(leftover), remains);
        QCOMPARE(readBytes(folder.file), dataIni);
        const QStringList kept = versionsOf(folder.file);
        if (keptAs.isEmpty()) {
            QVERIFY2(kept.isEmpty(), qPrintable(kept.join(u' ')));
        } else {
            QCOMPARE(kept.size(), 1);
            QVERIFY2(kept.first().startsWith(keptAs), qPrintable(kept.first()));
            QCOMPARE(readBytes(versionPath(folder.file, kept.first())), bytes);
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
        const QString leftover = folder.path(
            QStringLiteral("Data.ini.tessaron-")
            + saveTag(FileStamp::hashOf({unfinished}), FileStamp::hashOf({folder.opening})));
        QVERIFY(writeBytes(leftover, unfinished));
        setModified(folder.file, -10);

        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        QVERIFY(session.leftover());
        if (takeBack)
            QVERIFY(!session.takeBackLeftover());
        else
            session.dropLeftover();
        QCOMPARE(readBytes(folder.file), takeBack ? unfinished : folder.opening);
        QCOMPARE(folder.names(), (QStringList {"Data.ini", "Data.ini.lock", "Data.ini.versions"}));
        const QStringList versions = versionsOf(folder.file);
        QCOMPARE(versions.size(), 1);
        const QString notChosen = versions.first();
        QVERIFY2(notChosen.startsWith(takeBack ? QStringLiteral("replaced-")
                                               : QStringLiteral("pending-")),
                 qPrintable(notChosen));
        QCOMPARE(readBytes(versionPath(folder.file, notChosen)),
                 takeBack ? folder.opening : unfinished);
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
        QCOMPARE(namesIn(dir.path()), before);
    }

    // Something at the lock file's name that is no lock file (another user may have put it there,
    // in a shared folder) is never opened or followed: a FIFO would keep an open waiting, a link
    // leads anywhere. The run goes on without a lock file, saying so, and still keeps a second
    // copy out.
    void foreignThingAtTheLocksName_isWorkedAroundWithoutFollowingIt_data()
    {
        QTest::addColumn<QString>("thing");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
        QTest::newRow("link to /dev/zero") << QStringLiteral("/dev/zero");
        QTest::newRow("link to nowhere") << QStringLiteral("/nonexistent");
        QTest::newRow("folder") << QStringLiteral("folder");
    }

    void foreignThingAtTheLocksName_isWorkedAroundWithoutFollowingIt()
    {
        QFETCH(QString, thing);
        Folder folder;
        const QString path = folder.path(QStringLiteral("Data.ini.lock"));
        if (thing == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (thing.startsWith(QLatin1Char('/'))) {
            QVERIFY(QFile::link(thing, path));
        } else {
            QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("Data.ini.lock")));
        }
        const QStringList before = folder.names();
        {
            Run run(folder.file);
            QCOMPARE(run.session.startNote().value_or(QString()),
                     foreignLockNote(QStringLiteral("Data.ini.lock")));
            PrizeFileSession second(folder.file);
            const auto refusal = second.claim();
            QVERIFY(refusal);
            QCOMPARE(refusal->kind(), PrizeFileError::Kind::InUse);
            QVERIFY(!run.save(QStringLiteral("saved")).failure);
            QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("saved"))));
        }
        QStringList after = folder.names();
        after.removeAll(QStringLiteral("Data.ini.versions"));
        QCOMPARE(after, before);
        QCOMPARE(QFileInfo(path).isSymLink(), thing.startsWith(QLatin1Char('/')));
    }

    // A refused file comes with the newest kept version that would open, to put back, named with
    // its folder in full; a file refused for its text can be opened from that version instead.
    void refusal_offersTheNewestWholeVersion_data()
    {
        QTest::addColumn<QByteArray>("dataIni");
        // name:seconds from now, "!" after them for a damaged copy; "@" in a name is that time.
        QTest::addColumn<QStringList>("copies");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("remedy");
        const QByteArray blankLine = "\r\n" + bytesOf(PrizeTable());
        const QString mend = QStringLiteral("ファイルを直すか、");
        QTest::newRow("a damaged file and no copies")
            << blankLine << QStringList() << QString() << QString();
        QTest::newRow("a damaged file and the backup of an earlier version")
            << blankLine << QStringList {"Data.ini.tessaron-bak:-100"} << "Data.ini.tessaron-bak"
            << mend;
        QTest::newRow("a damaged file and a backup of the usual name")
            << blankLine << QStringList {"Data.ini.bak:-100"} << "Data.ini.bak" << mend;
        QTest::newRow("a kept version newer than the backup")
            << blankLine << QStringList {"Data.ini.bak:-100", "Data.ini.changed-@:-50"}
            << "Data.ini.changed-@" << mend;
        QTest::newRow("a damaged kept version newer than the backup")
            << blankLine << QStringList {"Data.ini.bak:-100", "Data.ini.changed-@:-50!"}
            << "Data.ini.bak" << mend;
        QTest::newRow("a version of the folder newer than those beside the file")
            << blankLine
            << QStringList {"Data.ini.bak:-100", "Data.ini.versions/opened-@.ini:-20",
                            "Data.ini.versions/changed-@.ini:-200"}
            << "Data.ini.versions/opened-@.ini" << mend;
        QTest::newRow("a damaged file set aside is never offered, even if it reads")
            << blankLine << QStringList {"Data.ini.bak:-100", "Data.ini.versions/damaged-@.ini:-10"}
            << "Data.ini.bak" << mend;
        QTest::newRow("no file, and its backup")
            << QByteArray() << QStringList {"Data.ini.bak:-100"} << "Data.ini.bak" << QString();
        QTest::newRow("a user's file of a like name")
            << blankLine << QStringList {"Data.ini.old:-100"} << QString() << QString();
        // "~": a blank file, as this program makes one for a start.
        QTest::newRow("no file, and a blank version: no one's records")
            << QByteArray() << QStringList {"Data.ini.versions/pending-@.ini:-10~"} << QString()
            << QString();
        QTest::newRow("a blank version newer than the backup")
            << blankLine
            << QStringList {"Data.ini.bak:-100", "Data.ini.versions/pending-@.ini:-10~"}
            << "Data.ini.bak" << mend;
    }

    void refusal_offersTheNewestWholeVersion()
    {
        QFETCH(QByteArray, dataIni);
        QFETCH(QStringList, copies);
        QFETCH(QString, offered);
        QFETCH(QString, remedy);
        Folder folder;
        if (dataIni.isEmpty())
            QVERIFY(QFile::remove(folder.file));
        else
            QVERIFY(writeBytes(folder.file, dataIni));
        const QDateTime now = QDateTime::currentDateTime();
        QDateTime offeredTime;
        for (const QString &copy : copies) {
            QString seconds = copy.section(QLatin1Char(':'), 1);
            const bool damaged = seconds.endsWith(QLatin1Char('!'));
            const bool blank = seconds.endsWith(QLatin1Char('~'));
            seconds.remove(QLatin1Char('!')).remove(QLatin1Char('~'));
            const QDateTime when = now.addSecs(seconds.toInt());
            const QString name
                = copy.section(QLatin1Char(':'), 0, 0)
                      .replace(QLatin1Char('@'), when.toString(QStringLiteral("yyyyMMdd-HHmmss")));
            QDir().mkpath(QFileInfo(folder.path(name)).absolutePath());
            QVERIFY(writeBytes(folder.path(name),
                               damaged     ? dataIni
                                   : blank ? bytesOf(PrizeTable())
                                           : folder.opening));
            setModified(folder.path(name), seconds.toInt());
            if (copy.startsWith(offered + QLatin1Char(':')))
                offeredTime = when;
        }
        offered.replace(QLatin1Char('@'), offeredTime.toString(QStringLiteral("yyyyMMdd-HHmmss")));

        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        PrizeTable table;
        const auto failure = session.load(table);
        QVERIFY(failure);
        const QStringList paragraphs = failure->message().split(QStringLiteral("\n\n"));
        // Opened instead only when the file was read and its text is what is wrong.
        QCOMPARE(session.rescue().has_value(), !offered.isEmpty() && !dataIni.isEmpty());
        if (offered.isEmpty()) {
            QCOMPARE(paragraphs.size(), 1);
            return;
        }
        QCOMPARE(paragraphs.size(), 2);
        QCOMPARE(paragraphs.at(1),
                 remedy
                     + QStringLiteral("%1（%2 の状態）を Data.ini に戻せば開けます")
                           .arg(whereIs(folder.path(offered)),
                                offeredTime.toString(QStringLiteral("yyyy/MM/dd HH:mm"))));
        if (session.rescue())
            QCOMPARE(session.rescue()->path, folder.path(offered));
    }

    // A file refused for its text, opened from the newest whole version: the file is kept first,
    // byte for byte, and the version becomes the file.
    void openRescue_keepsTheDamagedFileAndSavesTheVersion()
    {
        Folder folder;
        const QByteArray damaged = "\r\n" + bytesOf(tableWith(QStringLiteral("lost?")));
        QVERIFY(writeBytes(folder.file, damaged));
        const QByteArray earlier = bytesOf(tableWith(QStringLiteral("earlier"), 4));
        QVERIFY(QDir().mkdir(folder.file + QStringLiteral(".versions")));
        const QString version
            = versionPath(folder.file, QStringLiteral("opened-20261212-100000.ini"));
        QVERIFY(writeBytes(version, earlier));

        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        PrizeTable table;
        QVERIFY(session.load(table));
        QVERIFY(session.rescue());
        QVERIFY(!session.openRescue(table));
        QCOMPARE(table, tableWith(QStringLiteral("earlier"), 4));
        QCOMPARE(readBytes(folder.file), earlier);
        QCOMPARE(readBytes(version), earlier);
        const QStringList versions = versionsOf(folder.file);
        QCOMPARE(versions.size(), 2);
        const QStringList set = versionsOf(folder.file, QStringLiteral("damaged"));
        QCOMPARE(set.size(), 1);
        QCOMPARE(readBytes(versionPath(folder.file, set.first())), damaged);

        // Saved as any run's records from here on.
        table.setCount(12, 0, 9);
        QVERIFY(!session.save(table).failure);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("earlier"), 9)));
        QCOMPARE(versionsOf(folder.file).size(), 2);
    }

    void openRescue_whereTheDamagedFileCannotBeKept_changesNothing()
    {
        Folder folder;
        const QByteArray damaged = "\r\n" + bytesOf(PrizeTable());
        QVERIFY(writeBytes(folder.file, damaged));
        QVERIFY(writeBytes(folder.path(QStringLiteral("Data.ini.bak")), folder.opening));
        // A file at the folder's name, and a file for the user's data folder: no version can be
        // kept.
        QVERIFY(writeBytes(folder.file + QStringLiteral(".versions"), "in the way"));
        const QString dataHome = folder.path(QStringLiteral("data"));
        QVERIFY(writeBytes(dataHome, "no folder"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));

        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        PrizeTable table;
        QVERIFY(session.load(table));
        QVERIFY(session.rescue());
        const auto failure = session.openRescue(table);
        QVERIFY(failure);
        QVERIFY2(failure->message().contains(whereIs(folder.file + QStringLiteral(".versions"))),
                 qPrintable(failure->message()));
        QCOMPARE(readBytes(folder.file), damaged);
        QCOMPARE(table, PrizeTable());
        // Nothing is saved later either.
        QVERIFY(!session.save(tableWith(QStringLiteral("never"))).failure);
        QCOMPARE(readBytes(folder.file), damaged);
    }

    // A missing file made anew: a blank table, and never over a file that came meanwhile.
    void createBlank_data()
    {
        QTest::addColumn<QByteArray>("cameMeanwhile");
        QTest::newRow("nothing there") << QByteArray();
        QTest::newRow("a file came meanwhile") << bytesOf(tableWith(QStringLiteral("came")));
    }

    void createBlank()
    {
        QFETCH(QByteArray, cameMeanwhile);
        Folder folder;
        QVERIFY(QFile::remove(folder.file));
        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        PrizeTable table;
        const auto failure = session.load(table);
        QVERIFY(failure);
        QCOMPARE(failure->kind(), PrizeFileError::Kind::Missing);
        QVERIFY(!session.rescue());
        if (!cameMeanwhile.isEmpty())
            QVERIFY(writeBytes(folder.file, cameMeanwhile));

        QVERIFY(!session.createBlank(table));
        const QByteArray expected = cameMeanwhile.isEmpty()
            ? readBytes(QStringLiteral(TESSARON_ASSETS "/Data.ini"))
            : cameMeanwhile;
        QCOMPARE(readBytes(folder.file), expected);
        QCOMPARE(bytesOf(table), expected);
        QCOMPARE(folder.names(), (QStringList {"Data.ini", "Data.ini.lock"}));
    }

    // Another program's change is kept as a version once it is noticed, without a save; the run's
    // own saves and a file only touched are no one else's.
    void outsideChange_isNoticedAndKeptOnce()
    {
        Folder folder;
        Run run(folder.file);
        bool lacksRunsRecords = false;
        const auto noticed = [&run, &lacksRunsRecords] {
            const auto change = run.session.noticeOutsideChange();
            if (change && change->notKept)
                qWarning("%s", qPrintable(change->notKept->text()));
            lacksRunsRecords = change && change->lacksRunsRecords;
            return change ? change->keptAt : QString();
        };
        QCOMPARE(noticed(), QString());
        QVERIFY(!run.save(QStringLiteral("saved")).failure);
        QCOMPARE(noticed(), QString());
        setModified(folder.file, 5);
        QCOMPARE(noticed(), QString());

        const QByteArray outside = bytesOf(tableWith(QStringLiteral("elsewhere")));
        QVERIFY(!DurableFile::replace(folder.file, {outside}, std::nullopt).error);
        const QString kept = noticed();
        // It lacks the prize this run saved: the run is to save at once.
        QVERIFY(lacksRunsRecords);
        QCOMPARE(QFileInfo(kept).absolutePath(),
                 whereIs(folder.file + QStringLiteral(".versions")));
        QVERIFY2(QFileInfo(kept).fileName().startsWith(QStringLiteral("changed-")),
                 qPrintable(kept));
        QCOMPARE(readBytes(kept), outside);
        QCOMPARE(noticed(), QString());
        setModified(folder.file, 10);
        QCOMPARE(noticed(), QString());
        QCOMPARE(versionsOf(folder.file, QStringLiteral("changed")).size(), 1);
        // The file is as the other program left it until the run saves.
        QCOMPARE(readBytes(folder.file), outside);

        // The save that follows keeps it once.
        QVERIFY(!run.save(QStringLiteral("after")).failure);
        QCOMPARE(versionsOf(folder.file, QStringLiteral("changed")).size(), 1);
        QCOMPARE(noticed(), QString());

        // A version that holds every record the run saved, and more, loses the run nothing;
        // written in place this time.
        PrizeTable more = tableWith(QStringLiteral("after"));
        more.setSlot(20, 0, "more", 3);
        QVERIFY(writeBytes(folder.file, bytesOf(more)));
        QCOMPARE(readBytes(noticed()), bytesOf(more));
        QVERIFY(!lacksRunsRecords);

        // Noticed, a version is the file as the run last read it: what the next one lacks is
        // told against it.
        const QByteArray again = bytesOf(tableWith(QStringLiteral("after")));
        QVERIFY(writeBytes(folder.file, again));
        QCOMPARE(readBytes(noticed()), again);
        QVERIFY(lacksRunsRecords);
    }

    void writableFolder_hasNoStartNote()
    {
        Folder folder;
        Run run(folder.file);
        QVERIFY(!run.session.startNote());
    }
};

QTEST_GUILESS_MAIN(PrizeFileSessionTest)
#include "tst_prizefilesession.moc"
