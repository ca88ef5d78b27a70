// Scenes only root can set: a file saved by root for its owner, and, with the program's file access
// turned to the user nobody (setfsuid), a folder that lets no file be made beside a writable file.
#include "storage/durablefile.h"
#include "storage/filestamp.h"
#include "storage/prizefilesession.h"
#include "storage/sessionnotes.h"

#include "asnobody.h"
#include "recordfiles.h"
#include "sessionfixtures.h"
#include "smalldisk.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessaron;
using namespace recordfiles;

namespace {

struct stat statusOf(const QString &path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

} // namespace

class AsRootTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        if (::geteuid() != 0)
            QSKIP("needs root: to save another user's file, and to act as another user");
        m_dataFolder = std::make_unique<NobodysDataFolder>();
    }
    void cleanup() { m_dataFolder.reset(); }

    // The lock of a copy run by another user names that user.
    void otherUsersCopy_isNamedWithItsUser()
    {
        ReadOnlyFolder folder(0666);
        HeldLock holder(folder.file + QStringLiteral(".lock"),
                        std::make_pair(nobody().uid, nobody().gid));
        const pid_t child = holder.pid();
        QVERIFY(child > 0);
        PrizeFileSession session(folder.file);
        const auto refusal = session.claim();
        holder.let();
        QVERIFY(refusal);
        // A process of the test holds it, not this program: the message says only what is known.
        const QString message = refusal->message();
        QVERIFY2(message.contains(QStringLiteral("ほかのプロセス（プロセス番号 %1、").arg(child)),
                 qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("ユーザー nobody）")), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("Tessaron")), qPrintable(message));
    }

    // A lock file another user's copy left when it was killed, which this user may not write.
    void otherUsersLeftLock_isTakenOver()
    {
        ReadOnlyFolder folder(0666);
        ::chmod(QFile::encodeName(folder.dir.path()).constData(), 0777);
        QVERIFY(writeBytes(folder.file + QStringLiteral(".lock"), "4242\ntessaron\nhere\n"));
        ::chmod(QFile::encodeName(folder.file + QStringLiteral(".lock")).constData(), 0644);
        AsNobody asNobody;
        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        PrizeTable table;
        QVERIFY(!session.load(table));
        QVERIFY(!session.save(tableWith(QStringLiteral("saved by nobody"))).failure);
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringLiteral("saved by nobody"))));
    }

    void savedByRoot_keepsOwnerGroupAndMode()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(file, bytesOf(tableWith(QStringLiteral("opening")))));
        const Nobody owner = nobody();
        for (const QString &path : {dir.path(), file})
            QCOMPARE(::chown(QFile::encodeName(path).constData(), owner.uid, owner.gid), 0);
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), 0640), 0);

        PrizeFileSession session(file);
        QVERIFY(!session.claim());
        PrizeTable table;
        QVERIFY(!session.load(table));
        QVERIFY(!session.save(tableWith(QStringLiteral("saved by root"))).failure);

        QCOMPARE(readBytes(file), bytesOf(tableWith(QStringLiteral("saved by root"))));
        // The file, and the version of it as it was opened, in a folder of the same owner.
        const QString version = versionPath(file, versionsOf(file).value(0));
        QCOMPARE(statusOf(file + QStringLiteral(".versions")).st_uid, owner.uid);
        for (const QString &path : {file, version}) {
            const struct stat status = statusOf(path);
            QCOMPARE(status.st_uid, owner.uid);
            QCOMPARE(status.st_gid, owner.gid);
            QCOMPARE(status.st_mode & 07777, mode_t(0640));
        }
    }

    // No room beside the file: its versions go to the user's own folder.
    void folderNotWritable_savesInPlaceWithVersionsInTheUsersFolder()
    {
        ReadOnlyFolder folder(0666);
        const ino_t before = inodeOf(folder.file);
        QString versions;
        {
            AsNobody asNobody;
            PrizeFileSession session(folder.file);
            QVERIFY(!session.claim());
            QVERIFY(session.startNote());
            QVERIFY2(session.startNote()->contains(QStringLiteral("じかに書き換えます")),
                     qPrintable(*session.startNote()));
            PrizeTable table;
            QVERIFY(!session.load(table));
            const auto outcome = session.save(tableWith(QStringLiteral("in place")));
            QVERIFY2(!outcome.failure, qPrintable(outcome.cause));
            // Longer, then shorter again: the file is cut to the new length.
            QVERIFY(!session.save(PrizeTable()).failure);
            versions = session.versions().folder();
        }
        QCOMPARE(readBytes(folder.file), bytesOf(PrizeTable()));
        QCOMPARE(inodeOf(folder.file), before);
        QCOMPARE(namesIn(folder.dir.path()), QStringList {"Data.ini"});
        QVERIFY2(versions.startsWith(m_dataFolder->dir.path() + QStringLiteral("/tessaron/")),
                 qPrintable(versions));
        const QStringList opened = namesIn(versions).filter(QStringLiteral("opened-"));
        QCOMPARE(opened.size(), 1);
        QCOMPARE(readBytes(versions + QLatin1Char('/') + opened.first()), folder.opening);
    }

    void folderAndFileNotWritable_saysSoAtStartAndSavesNothing()
    {
        ReadOnlyFolder folder(0644);
        AsNobody asNobody;
        PrizeFileSession session(folder.file);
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

    // With no room beside the file, another program's version is kept in the user's own folder.
    void inPlace_otherProgramsVersionIsKeptInTheUsersFolder()
    {
        ReadOnlyFolder folder(0666);
        AsNobody asNobody;
        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        PrizeTable table;
        QVERIFY(!session.load(table));
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        QVERIFY(writeBytes(folder.file, outside));
        const auto outcome = session.save(tableWith(QStringLiteral("this run")));
        QVERIFY2(!outcome.failure, qPrintable(outcome.cause));
        QCOMPARE(readBytes(folder.file), bytesOf(tableWith(QStringList {"this run", "outside"})));
        QDirIterator found(m_dataFolder->dir.path(), {QStringLiteral("changed-*.ini")}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY(found.hasNext());
        const QString kept = found.next();
        QCOMPARE(readBytes(kept), outside);
        QCOMPARE(outcome.notes.size(), 1);
        QVERIFY2(outcome.notes.first().contains(QFileInfo(kept).fileName()),
                 qPrintable(outcome.notes.first()));
        QCOMPARE(namesIn(folder.dir.path()), QStringList {"Data.ini"});
    }

    // In place, another program puts a new file at the name, as an editor or a sync tool saves:
    // it is kept first, then opened and locked in the place of the one before, and the run's
    // saves go on into it.
    void inPlace_fileReplacedByAnotherProgram_isKeptAndSavedInto()
    {
        ReadOnlyFolder folder(0666);
        std::optional<AsNobody> asNobody(std::in_place);
        PrizeFileSession session(folder.file);
        QVERIFY(!session.claim());
        PrizeTable table;
        QVERIFY(!session.load(table));
        QVERIFY(!session.save(tableWith(QStringLiteral("first"))).failure);

        asNobody.reset();
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        const QString written = folder.dir.filePath(QStringLiteral("written elsewhere"));
        QVERIFY(writeBytes(written, outside));
        ::chmod(QFile::encodeName(written).constData(), 0666);
        QVERIFY(::rename(QFile::encodeName(written).constData(),
                         QFile::encodeName(folder.file).constData())
                == 0);
        const ino_t replacing = inodeOf(folder.file);
        asNobody.emplace();

        // The first save merges the other program's prize in; the next writes the table it is
        // given, which no longer holds it.
        const QList<std::pair<QString, QStringList>> saves {
            {QStringLiteral("second"), {"second", "outside"}},
            {QStringLiteral("third"), {"third"}}};
        for (const auto &[name, written] : saves) {
            const auto outcome = session.save(tableWith(name));
            QVERIFY2(!outcome.failure, qPrintable(outcome.cause));
            QCOMPARE(readBytes(folder.file), bytesOf(tableWith(written)));
            QCOMPARE(inodeOf(folder.file), replacing);
        }
        QDirIterator found(m_dataFolder->dir.path(), {QStringLiteral("changed-*.ini")}, QDir::Files,
                           QDirIterator::Subdirectories);
        QVERIFY(found.hasNext());
        QCOMPARE(readBytes(found.next()), outside);
        QVERIFY(!found.hasNext());
        PrizeFileSession second(folder.file);
        QVERIFY(second.claim());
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
        const auto replaced
            = DurableFile::replace(folder.file, {folder.opening}, FileOwner {0, 0, 0600});
        QVERIFY(!replaced.error);
        QVERIFY(replaced.written);
        AsNobody asNobody;
        QVERIFY(std::holds_alternative<FileStamp::ReadFailure>(FileStamp::read(folder.file)));
        QCOMPARE(replaced.written->changeAt(folder.file), FileStamp::Change::Unchanged);
    }

    void copiesThatSeeTheFolderDifferently_keepEachOtherOut_data()
    {
        QTest::addColumn<bool>("rootFirst");
        QTest::newRow("the lock file first") << true;
        QTest::newRow("the locked file first") << false;
    }

    void copiesThatSeeTheFolderDifferently_keepEachOtherOut()
    {
        QFETCH(bool, rootFirst);
        ReadOnlyFolder folder(0666);
        const QString ourProcess
            = QStringLiteral("プロセス番号 %1").arg(QCoreApplication::applicationPid());
        PrizeFileSession root(folder.file);
        PrizeFileSession user(folder.file);
        if (rootFirst) {
            QVERIFY(!root.claim());
            AsNobody asNobody;
            const auto refusal = user.claim();
            QVERIFY(refusal);
            QVERIFY2(refusal->message().contains(ourProcess), qPrintable(refusal->message()));
        } else {
            {
                AsNobody asNobody;
                QVERIFY(!user.claim());
                QVERIFY(user.startNote());
            }
            const auto refusal = root.claim();
            QVERIFY(refusal);
            QVERIFY2(refusal->message().contains(ourProcess), qPrintable(refusal->message()));
        }
    }

    // A full disk at start takes the lock all the same (an empty lock file is a lock), says so,
    // and saves once there is room; it is no reason to write in place.
    void fullDiskAtStart_isSaidAndSavingGoesOnOnceThereIsRoom()
    {
        SmallDisk disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + disk.error()));
        const QString file = disk.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(file, bytesOf(tableWith(QStringLiteral("opening")))));
        disk.fill();
        PrizeFileSession session(file);
        QVERIFY(!session.claim());
        QCOMPARE(session.startNote().value_or(QString()), diskFullNote());
        PrizeTable table;
        QVERIFY(!session.load(table));
        const auto full = session.save(tableWith(QStringLiteral("wanted")));
        QVERIFY(full.failure);
        QCOMPARE(full.cause, QStringLiteral("ディスクに空きがありません"));
        QCOMPARE(readBytes(file), bytesOf(tableWith(QStringLiteral("opening"))));
        disk.free();
        QVERIFY(!session.save(tableWith(QStringLiteral("wanted"))).failure);
        QCOMPARE(readBytes(file), bytesOf(tableWith(QStringLiteral("wanted"))));
    }

    // No room even for an empty lock file: the run ends, saying why, and leaves the folder alone.
    void noRoomForTheLock_endsTheRunSayingWhy()
    {
        SmallDisk disk(",nr_inodes=2");
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + disk.error()));
        const QString file = disk.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(file, bytesOf(tableWith(QStringLiteral("opening")))));
        PrizeFileSession session(file);
        const auto refusal = session.claim();
        QVERIFY(refusal);
        QCOMPARE(refusal->kind(), PrizeFileError::Kind::NoLock);
        QVERIFY2(refusal->message().contains(
                     QStringLiteral("Data.ini.lock を作れません：ディスクに空きがありません")),
                 qPrintable(refusal->message()));
        QCOMPARE(namesIn(disk.path()), QStringList {"Data.ini"});
    }

private:
    std::unique_ptr<NobodysDataFolder> m_dataFolder;
};

QTEST_GUILESS_MAIN(AsRootTest)
#include "tst_asroot.moc"
