// Two users sharing a folder, as in a shared /tmp-like folder (sticky) or one open to all: what
// another user puts beside the prize file (a link or a folder at the versions' name, files named
// as versions, an unfinished save, a link at the lock's name, a file or a link named as a sync
// tool's conflict copy) is never followed, trusted or removed. The runs are made as the user
// nobody, or as root, in processes of their own; the other user is one without an account. Only
// root can set these scenes; without root they skip.
#include "storage/durablefile.h"
#include "storage/filestamp.h"
#include "storage/leftovers.h"
#include "storage/prizefilesession.h"
#include "storage/sessionnotes.h"
#include "storage/versionshelf.h"

#include "asnobody.h"
#include "asuser.h"
#include "recordfiles.h"
#include "sessionfixtures.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessaron;
using namespace recordfiles;
using Kind = KeptVersion::Kind;

namespace {

struct User
{
    uid_t uid = 0;
    gid_t gid = 0;
};

User userNamed(const QString &name)
{
    if (name == QLatin1String("root"))
        return {0, 0};
    if (name == QLatin1String("other"))
        return {OtherUser, OtherGroup};
    return {nobody().uid, nobody().gid};
}

uid_t ownerOf(const QString &path)
{
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_uid;
}

// Every name under folder with its bytes, links by where they lead: what a scene must leave as
// it was.
QStringList contentsOf(const QString &folder)
{
    QStringList contents;
    for (const QString &name : namesIn(folder)) {
        const QFileInfo entry(folder + QLatin1Char('/') + name);
        contents << name + QLatin1Char('=')
                + (entry.isSymLink() ? entry.symLinkTarget()
                                     : QString::fromLatin1(readBytes(entry.filePath()).toHex()));
    }
    return contents;
}

// A folder that users share, with Data.ini of owner's in it, and the runner's own data folder.
struct SharedFolder
{
    QTemporaryDir dir;
    QTemporaryDir data;
    QString file = dir.filePath(QStringLiteral("Data.ini"));
    QByteArray opening = bytesOf(tableWith(QStringLiteral("opening")));

    SharedFolder(bool sticky, const User &owner, const User &runner)
    {
        ::chmod(QFile::encodeName(dir.path()).constData(), sticky ? 01777 : 0777);
        writeBytes(file, opening);
        giveTo(file, owner.uid, owner.gid);
        ::chmod(QFile::encodeName(file).constData(), 0666);
        giveTo(data.path(), runner.uid, runner.gid);
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    QString versions() const { return file + QStringLiteral(".versions"); }
};

// A folder of user's own elsewhere, holding count files named as versions.
struct PrivateFolder
{
    QTemporaryDir dir;

    PrivateFolder(const User &user, int count)
    {
        for (int day = 1; day <= count; ++day) {
            const QString name
                = QStringLiteral("opened-202601%1-120000.ini").arg(day, 2, 10, QLatin1Char('0'));
            writeBytes(dir.filePath(name), "a file of the user's own " + QByteArray::number(day));
            giveTo(dir.filePath(name), user.uid, user.gid);
        }
        giveTo(dir.path(), user.uid, user.gid);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
    }
};

} // namespace

class OtherUsersTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (::geteuid() != 0)
            QSKIP("needs root: to act as two users");
    }

    // What stands at the name of the folder of versions, put there by another user (or by the
    // file's owner, for whom root saves): a link is never followed, and a folder of neither the
    // user nor the file's owner is never used; versions go to the user's own folder instead, and
    // nothing in the folder a link leads to is written or removed.
    void versionsFolderOfAnotherUser_isNeverUsed_data()
    {
        QTest::addColumn<QString>("runner");
        QTest::addColumn<QString>("fileOwner");
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("usedBeside");

        QTest::newRow("a link to a folder of the user's") << "nobody"
                                                          << "nobody"
                                                          << "link to the runner's folder" << false;
        QTest::newRow("root: a link to a folder only root may use")
            << "root"
            << "other"
            << "link to the runner's folder" << false;
        QTest::newRow("a link to nowhere") << "nobody"
                                           << "nobody"
                                           << "link to nowhere" << false;
        QTest::newRow("another user's folder") << "nobody"
                                               << "nobody"
                                               << "other's folder" << false;
        QTest::newRow("root: the folder of the file's owner") << "root"
                                                              << "nobody"
                                                              << "owner's folder" << true;
        QTest::newRow("nothing there: the folder is made") << "nobody"
                                                           << "nobody"
                                                           << "" << true;
    }

    void versionsFolderOfAnotherUser_isNeverUsed()
    {
        QFETCH(QString, runner);
        QFETCH(QString, fileOwner);
        QFETCH(QString, planted);
        QFETCH(bool, usedBeside);
        const User run = userNamed(runner);
        const User owner = userNamed(fileOwner);
        SharedFolder folder(true, owner, run);
        PrivateFolder runners(run, 25);
        const QString nowhere = folder.path(QStringLiteral("made through the link"));
        std::optional<VersionShelf::Refusal> refusal;
        if (planted == QLatin1String("link to the runner's folder")) {
            QVERIFY(QFile::link(runners.dir.path(), folder.versions()));
            refusal = VersionShelf::Refusal::Link;
        } else if (planted == QLatin1String("link to nowhere")) {
            QVERIFY(QFile::link(nowhere, folder.versions()));
            refusal = VersionShelf::Refusal::Link;
        } else if (planted == QLatin1String("other's folder")) {
            QVERIFY(QDir().mkdir(folder.versions()));
            ::chmod(QFile::encodeName(folder.versions()).constData(), 0777);
            refusal = VersionShelf::Refusal::OthersFolder;
        } else if (planted == QLatin1String("owner's folder")) {
            QVERIFY(QDir().mkdir(folder.versions()));
        }
        if (!planted.isEmpty()) {
            const User planter
                = planted == QLatin1String("owner's folder") ? owner : userNamed("other");
            QVERIFY(giveTo(folder.versions(), planter.uid, planter.gid));
        }
        const QStringList runnersBefore = contentsOf(runners.dir.path());
        const QStringList plantedBefore
            = QFileInfo(folder.versions()).isSymLink() ? QStringList() : namesIn(folder.versions());

        const bool held = asUser(run.uid, run.gid, folder.data.path(), [&] {
            Run first(folder.file);
            if (refusal) {
                QCOMPARE(first.session.startNote().value_or(QString()),
                         versionsFolderRefusedNote(QStringLiteral("Data.ini.versions"), *refusal));
            } else {
                QVERIFY2(!first.session.startNote(),
                         qPrintable(first.session.startNote().value_or(QString())));
            }
            const auto outcome = first.save(QStringLiteral("changed"));
            QVERIFY(!outcome.failure);
            QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("changed"))));
            // The file as it was opened, kept where the user can find it in 記録の履歴.
            const QList<KeptVersion> versions = first.session.versions().list();
            QCOMPARE(versions.size(), 1);
            QCOMPARE(versions.first().kind, Kind::Opened);
            QCOMPARE(readBytes(versions.first().path), folder.opening);
            const QString expected
                = usedBeside ? folder.versions() : VersionShelf::usersFolderOf(folder.file);
            QCOMPARE(QFileInfo(versions.first().path).absolutePath(), expected);
        });
        QVERIFY2(held, "a check of the run as that user failed (above)");
        QCOMPARE(contentsOf(runners.dir.path()), runnersBefore);
        QVERIFY(!QFileInfo::exists(nowhere));
        if (planted == QLatin1String("other's folder"))
            QCOMPARE(namesIn(folder.versions()), plantedBefore);
        if (usedBeside) {
            const QString version = versionsOf(folder.file).value(0);
            QCOMPARE(ownerOf(versionPath(folder.file, version)), owner.uid);
        }
    }

    // Files named as versions that another user put in a folder of versions open to all (the
    // file's mode allows it) are neither listed nor removed by the keeping rule; nor is a link.
    void otherUsersFilesAmongTheVersions_areNeitherListedNorRemoved()
    {
        const User run = userNamed("nobody");
        SharedFolder folder(true, run, run);
        PrivateFolder runners(run, 3);
        const bool saved = asUser(run.uid, run.gid, folder.data.path(), [&] {
            QVERIFY(!Run(folder.file).save(QStringLiteral("changed")).failure);
        });
        QVERIFY2(saved, "a check of the run as that user failed (above)");
        QVERIFY(QFileInfo(folder.versions()).isDir());
        for (int day = 1; day <= 28; ++day) {
            const QString name = folder.versions()
                + QStringLiteral("/changed-202001%1-120000.ini").arg(day, 2, 10, QLatin1Char('0'));
            // Old, and holding only what the file holds: the rule would let such versions go.
            QVERIFY(writeBytes(name, bytesOf(tableWith(QStringLiteral("changed"), day))));
            QVERIFY(giveTo(name, OtherUser, OtherGroup));
        }
        const QString link = folder.versions() + QStringLiteral("/changed-20200101-000000.ini");
        QVERIFY(
            QFile::link(runners.dir.filePath(QStringLiteral("opened-20260101-120000.ini")), link));
        QVERIFY(giveTo(link, OtherUser, OtherGroup));
        const QStringList before = contentsOf(folder.versions());
        const QStringList runnersBefore = contentsOf(runners.dir.path());

        const bool held = asUser(run.uid, run.gid, folder.data.path(), [&] {
            const VersionShelf shelf = VersionShelf::besideFile(folder.file);
            for (int each = 0; each < 25; ++each) {
                const auto kept = shelf.keep(Kind::Changed,
                                             {bytesOf(tableWith(QStringLiteral("kept"), each + 1))},
                                             QDateTime(QDate(2026, 12, 1), QTime(10, each)));
                QVERIFY(std::holds_alternative<QString>(kept));
            }
            for (const KeptVersion &version : shelf.list())
                QVERIFY2(ownerOf(version.path) == ::getuid(), qPrintable(version.path));
        });
        QVERIFY2(held, "a check of the run as that user failed (above)");
        QStringList after = contentsOf(folder.versions());
        for (const QString &entry : before)
            QVERIFY2(after.contains(entry), qPrintable(entry));
        QCOMPARE(contentsOf(runners.dir.path()), runnersBefore);
    }

    // What another user puts beside the file under a conflict copy's name, a file of theirs or a
    // link to a file of the run's own, is neither listed nor moved in; a copy of the run's own is.
    void otherUsersConflictCopies_areNeitherListedNorMoved()
    {
        const User run = userNamed("nobody");
        SharedFolder folder(true, run, run);
        PrivateFolder runners(run, 1);
        const QString theirs
            = folder.path(QStringLiteral("Data.sync-conflict-20261205-101500.ini"));
        QVERIFY(writeBytes(theirs, bytesOf(tableWith(QStringLiteral("theirs")))));
        QVERIFY(giveTo(theirs, OtherUser, OtherGroup));
        const QString link
            = folder.path(QStringLiteral("Data (conflicted copy 2026-12-05 101500).ini"));
        QVERIFY(
            QFile::link(runners.dir.filePath(QStringLiteral("opened-20260101-120000.ini")), link));
        QVERIFY(giveTo(link, OtherUser, OtherGroup));
        const QString own = folder.path(QStringLiteral("Data_conflict-20261205-101500.ini"));
        QVERIFY(writeBytes(own, bytesOf(tableWith(QStringLiteral("own")))));
        QVERIFY(giveTo(own, run.uid, run.gid));
        const QStringList runnersBefore = contentsOf(runners.dir.path());

        const bool held = asUser(run.uid, run.gid, folder.data.path(), [&] {
            const VersionShelf shelf = VersionShelf::besideFile(folder.file);
            const QList<KeptVersion> copies = shelf.conflictCopies();
            QCOMPARE(copies.size(), 1);
            QCOMPARE(copies.first().path, own);
            const auto refused = [&](const QString &path) {
                const auto moved = shelf.move(Kind::ConflictCopy, path, copies.first().time);
                return std::holds_alternative<SystemError>(moved)
                    ? std::get<SystemError>(moved).number
                    : 0;
            };
            QCOMPARE(refused(theirs), EPERM);
            QCOMPARE(refused(link), ELOOP);
            const auto moved = shelf.move(Kind::ConflictCopy, own, copies.first().time);
            QCOMPARE(std::get<QString>(moved),
                     folder.versions() + QStringLiteral("/conflict-20261205-101500.ini"));
        });
        QVERIFY2(held, "a check of the run as that user failed (above)");
        QCOMPARE(ownerOf(theirs), OtherUser);
        QCOMPARE(readBytes(theirs), bytesOf(tableWith(QStringLiteral("theirs"))));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentsOf(runners.dir.path()), runnersBefore);
        QVERIFY(!QFileInfo::exists(own));
        QCOMPARE(namesIn(folder.versions()), QStringList {"conflict-20261205-101500.ini"});
    }

    // Another user can write a file named as an unfinished save of this program's; the name is no
    // proof. Only a save of the user's own (or the file owner's) is offered, and only where the
    // user can move it into the file's place; anything else is left as it is.
    void unfinishedSaveOfAnotherUser_isNeverOffered_data()
    {
        QTest::addColumn<bool>("sticky");
        QTest::addColumn<QString>("fileOwner");
        QTest::addColumn<QString>("leftBy");
        QTest::addColumn<bool>("offered");

        QTest::newRow("another user's, in a shared folder") << true << "nobody"
                                                            << "other" << false;
        QTest::newRow("another user's, in a folder open to all") << false << "nobody"
                                                                 << "other" << false;
        QTest::newRow("the file owner's, which this user cannot move") << true << "other"
                                                                       << "other" << false;
        QTest::newRow("the user's own") << true << "nobody"
                                        << "nobody" << true;
    }

    void unfinishedSaveOfAnotherUser_isNeverOffered()
    {
        QFETCH(bool, sticky);
        QFETCH(QString, fileOwner);
        QFETCH(QString, leftBy);
        QFETCH(bool, offered);
        const User run = userNamed("nobody");
        SharedFolder folder(sticky, userNamed(fileOwner), run);
        const QByteArray forged = bytesOf(tableWith(QStringLiteral("forged")));
        const QString leftover = DurableFile::temporaryPrefix(folder.file)
            + saveTag(FileStamp::hashOf({forged}), FileStamp::hashOf({folder.opening}));
        QVERIFY(writeBytes(leftover, forged));
        const User planter = userNamed(leftBy);
        QVERIFY(giveTo(leftover, planter.uid, planter.gid));
        // Newer than the file, as a save that never took its place would be.
        const timespec later {::time(nullptr) + 3600, 0};
        const timespec times[2] = {later, later};
        ::utimensat(AT_FDCWD, QFile::encodeName(leftover).constData(), times, 0);

        for (int start = 0; start < 2; ++start) {
            const bool held = asUser(run.uid, run.gid, folder.data.path(), [&] {
                PrizeFileSession session(folder.file);
                QVERIFY(!session.claim());
                QCOMPARE(session.leftover().has_value(), offered);
                QVERIFY2(!session.startNote(), qPrintable(session.startNote().value_or(QString())));
            });
            QVERIFY2(held, "a check of the run as that user failed (above)");
            if (offered)
                return;
            QCOMPARE(readBytes(leftover), forged);
            QCOMPARE(ownerOf(leftover), planter.uid);
            QCOMPARE(readBytes(folder.file), folder.opening);
        }
    }

    // Another user's link at the lock file's name, which this user cannot remove from a shared
    // folder: the run goes on without a lock file, says so, and leaves the link.
    void otherUsersLinkAtTheLocksName_isWorkedAround()
    {
        const User run = userNamed("nobody");
        SharedFolder folder(true, run, run);
        const QString lock = folder.file + QStringLiteral(".lock");
        QVERIFY(QFile::link(QStringLiteral("/nonexistent"), lock));
        QVERIFY(giveTo(lock, OtherUser, OtherGroup));
        for (int start = 0; start < 2; ++start) {
            const bool held = asUser(run.uid, run.gid, folder.data.path(), [&] {
                Run first(folder.file);
                QCOMPARE(first.session.startNote().value_or(QString()),
                         foreignLockNote(QStringLiteral("Data.ini.lock")));
                QVERIFY(!first.save(QStringLiteral("saved")).failure);
            });
            QVERIFY2(held, "a check of the run as that user failed (above)");
        }
        QCOMPARE(QFileInfo(lock).symLinkTarget(), QStringLiteral("/nonexistent"));
        QCOMPARE(ownerOf(lock), OtherUser);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("saved"))));
    }
};

QTEST_GUILESS_MAIN(OtherUsersTest)
#include "tst_otherusers.moc"
