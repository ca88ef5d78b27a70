// Scenes only root can set: a file saved by root for its owner, and, with the program's file access
// turned to the user nobody (setfsuid), a folder that lets no file be made beside a writable file.
#include "prizes/durablefile.h"
#include "prizes/filestamp.h"
#include "prizes/prizefilesession.h"

#include "recordfiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessaron;
using namespace recordfiles;

namespace {

// The user the root tests act as: the ids of the passwd entry named nobody, or the defaults below
// when there is none.
struct Nobody
{
    // Used as is only when getpwnam finds no entry for nobody.
    uid_t uid = 65534;
    gid_t gid = 65534;
};

Nobody nobody()
{
    Nobody user;
    // Looked up on each call; a missing entry leaves both defaults in place.
    if (const passwd *entry = ::getpwnam("nobody")) {
        user.uid = entry->pw_uid;
        user.gid = entry->pw_gid;
    }
    return user;
}

// While it lives, files are opened and made as the user nobody, as if nobody ran the program.
class AsNobody
{
public:
    // Only the filesystem ids change, and they alone decide file access, so the process keeps its
    // real and effective root ids and can set both back to 0 later.
    AsNobody()
    {
        ::setfsgid(nobody().gid);
        ::setfsuid(nobody().uid);
    }
    // Tests declare it after their folder, so it is destroyed first and the QTemporaryDir is then
    // removed with root's access.
    ~AsNobody()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
};

struct stat statusOf(const QString &path)
{
    // Zeroed and the stat result ignored, so a path that cannot be stat'ed reads as owner 0, group
    // 0 and mode 0.
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

// A folder root owns and others may only read, with Data.ini in it.
struct ReadOnlyFolder
{
    QTemporaryDir dir;
    // Built from dir, which is why dir is declared first: members are set up in declaration order.
    QString file = dir.filePath(QStringLiteral("Data.ini"));
    // The exact bytes first written, kept so a refused save can be checked to have left the file
    // alone.
    QByteArray opening = bytesOf(tableWith(QStringLiteral("opening")));

    // Root makes the file, so root owns it and the folder; 0755 lets nobody list the folder but
    // not add names to it, and fileMode alone decides whether nobody may rewrite Data.ini (0666),
    // only read it (0644) or not even read it (0600).
    explicit ReadOnlyFolder(mode_t fileMode)
    {
        writeBytes(file, opening);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        ::chmod(QFile::encodeName(file).constData(), fileMode);
    }
};

} // namespace

class AsRootTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // init runs before each test function, so without root each test is skipped rather than
        // failing at chown or setfsuid.
        if (::geteuid() != 0)
            QSKIP("needs root: to save another user's file, and to act as another user");
    }

    void savedByRoot_keepsOwnerGroupAndMode()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(file, bytesOf(tableWith(QStringLiteral("opening")))));
        // Folder and file are both given to nobody, so the program, running as root, must hand the
        // new file and the backup back to that owner.
        const Nobody owner = nobody();
        for (const QString &path : {dir.path(), file})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), owner.uid, owner.gid), 0);
        // 0640: owner reads and writes, group reads, others nothing.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);

        PrizeFileSession session(file);
        // claim and load give a refusal or failure only when one occurs, so a false value means
        // the session holds and has read the file.
        QVERIFY(!session.claim());
        PrizeTable table;
        QVERIFY(!session.load(table));
        QVERIFY(!session.save(tableWith(QStringLiteral("saved by root"))).failure);

        QCOMPARE(readBytes(file), bytesOf(tableWith(QStringLiteral("saved by root"))));
        // The backup is made by this first changing save, so it must carry the same owner, group
        // and mode as the file.
        for (const QString &path : {file, file + QStringLiteral(".tessaron-bak")}) {
            const struct stat status = statusOf(path);
            QCOMPARE(status.st_uid, owner.uid);
            QCOMPARE(status.st_gid, owner.gid);
            // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
            QCOMPARE(status.st_mode & 07777, mode_t(0640));
        }
    }

    void folderNotWritable_savesInPlaceWithoutBackup()
    {
        ReadOnlyFolder folder(0666);
        // Taken as root before the save; equal afterwards, it shows the file was rewritten, not
        // replaced by a new one.
        const ino_t before = inodeOf(folder.file);
        {
            // Scoped, so the checks after the block read the folder as root.
            AsNobody asNobody;
            PrizeFileSession session(folder.file);
            QVERIFY(!session.claim());
            // Claim still succeeds here; a start note is set, and the next check matches its text.
            QVERIFY(session.startNote());
            QVERIFY2(session.startNote()->contains(QStringLiteral("じかに書き換えます")),
                     qPrintable(*session.startNote()));
            PrizeTable table;
            QVERIFY(!session.load(table));
            const auto outcome = session.save(tableWith(QStringLiteral("in place")));
            QVERIFY2(!outcome.failure, qPrintable(outcome.cause));
            // Longer, then shorter again: the file is cut to the new length.
            QVERIFY(!session.save(PrizeTable()).failure);
        }
        // Exactly the empty table's bytes: nothing of the longer save is left past the new end.
        QCOMPARE(readBytes(folder.file), bytesOf(PrizeTable()));
        QCOMPARE(inodeOf(folder.file), before);
        // A lone Data.ini: no backup, lock or temporary file was made or left behind.
        QCOMPARE(namesIn(folder.dir.path()), QStringList {"Data.ini"});
    }

    void folderAndFileNotWritable_saysSoAtStartAndSavesNothing()
    {
        // 0644: nobody can write neither the folder nor the file.
        ReadOnlyFolder folder(0644);
        AsNobody asNobody;
        PrizeFileSession session(folder.file);
        // The claim is not refused; the problem is only noted at start, and the same text comes
        // back as the save's cause.
        QVERIFY(!session.claim());
        QVERIFY(session.startNote());
        QVERIFY2(session.startNote()->contains(QStringLiteral("権限がありません")),
                 qPrintable(*session.startNote()));
        PrizeTable table;
        QVERIFY(!session.load(table));
        const auto outcome = session.save(tableWith(QStringLiteral("never")));
        QVERIFY(outcome.failure);
        QCOMPARE(outcome.cause, QStringLiteral("権限がありません"));
        QCOMPARE(readBytes(folder.file), folder.opening);
    }

    void inPlace_otherProgramsVersionIsNotOverwritten()
    {
        ReadOnlyFolder folder(0666);
        AsNobody asNobody;
        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        PrizeTable table;
        QVERIFY(!session.load(table));
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        // Written in place as nobody after the load, so the session finds the file changed by
        // someone else.
        QVERIFY(writeBytes(folder.file, outside));
        const auto outcome = session.save(tableWith(QStringLiteral("this run")));
        // With no room beside the file to keep the outside version, the save fails rather than
        // overwrite it.
        QVERIFY(outcome.failure);
        QVERIFY2(outcome.cause.contains(QStringLiteral("残せません")), qPrintable(outcome.cause));
        QCOMPARE(readBytes(folder.file), outside);
    }

    // A save stamps the file as it stands at its name, so that its times alone tell the next save
    // that nobody has changed it: here nobody, who may not read it, still finds it unchanged.
    void savedFile_isKnownUnchangedByItsTimes_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("over the file") << true;
        QTest::newRow("where there was none") << false;
    }

    void savedFile_isKnownUnchangedByItsTimes()
    {
        QFETCH(bool, existing);
        ReadOnlyFolder folder(0600);
        if (!existing)
            QVERIFY(QFile::remove(folder.file));
        // Written as root with owner root and mode 0600, so once the ids switch, nobody cannot
        // read the result.
        const auto replaced
            = DurableFile::replace(folder.file, {folder.opening}, FileOwner {0, 0, 0600});
        QVERIFY(!replaced.error);
        QVERIFY(replaced.written);
        AsNobody asNobody;
        // Reading fails for nobody, so the Unchanged answer below cannot rest on the file's
        // contents.
        QVERIFY(std::holds_alternative<FileStamp::ReadFailure>(FileStamp::read(folder.file)));
        QCOMPARE(replaced.written->changeAt(folder.file), FileStamp::Change::Unchanged);
    }

    void copiesThatSeeTheFolderDifferently_keepEachOtherOut_data()
    {
        // Which session claims first: root, which can make a lock file in the folder, or nobody,
        // which cannot.
        QTest::addColumn<bool>("rootFirst");
        QTest::newRow("the lock file first") << true;
        QTest::newRow("the locked file first") << false;
    }

    void copiesThatSeeTheFolderDifferently_keepEachOtherOut()
    {
        QFETCH(bool, rootFirst);
        ReadOnlyFolder folder(0666);
        // Both sessions are in this process, so either refusal must name this pid.
        const QString ourProcess
            = QStringLiteral("プロセス番号 %1").arg(QCoreApplication::applicationPid());
        // Both are constructed as root; only the claims differ in whose access they use.
        PrizeFileSession root(folder.file);
        PrizeFileSession user(folder.file);
        if (rootFirst) {
            QVERIFY(!root.claim());
            // Lives until the end of this branch, so only user's claim runs as nobody.
            AsNobody asNobody;
            const auto refusal = user.claim();
            QVERIFY(refusal);
            QVERIFY2(refusal->message().contains(ourProcess), qPrintable(refusal->message()));
        } else {
            {
                // Ended before root claims, so root's claim runs with root's access.
                AsNobody asNobody;
                QVERIFY(!user.claim());
                QVERIFY(user.startNote());
            }
            // Root could make a lock file, yet is refused: the hold nobody took in the unwritable
            // folder still keeps it out.
            const auto refusal = root.claim();
            QVERIFY(refusal);
            QVERIFY2(refusal->message().contains(ourProcess), qPrintable(refusal->message()));
        }
    }
};

QTEST_GUILESS_MAIN(AsRootTest)
#include "tst_asroot.moc"
