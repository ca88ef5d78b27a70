// Writing a file so that it always holds the old bytes or the new ones: what lands at the name,
// what is left beside it, what becomes of links, and how a failure names its cause.
#include "storage/durablefile.h"
#include "storage/filestamp.h"
#include "storage/systemerror.h"

#include "recordfiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tessaron;
using namespace recordfiles;

namespace {

// The two texts differ in length, New being the longer, so a tail of the old bytes left behind or
// cut too short would show in the comparisons.
const QByteArray Old("old bytes\r\n");
const QByteArray New("the new bytes, longer than the old\r\n");

// lstat does not follow links, so a symbolic link reports its own type; where lstat fails, the
// zeroed status gives mode 0.
mode_t modeOf(const QString &path)
{
    struct stat status = {};
    ::lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode;
}

// A folder with Data.ini holding the old bytes.
struct Folder
{
    // The temporary folder and all it holds go away with the Folder.
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Data.ini"));

    Folder() { writeBytes(file, Old); }

    // What replace() left, with the file that stood there (when it was moved aside) removed.
    QStringList namesAfter(const DurableFile::Replaced &replaced) const
    {
        // The swapped-out old file is removed first, so the listing shows only what replace()
        // itself left.
        if (!replaced.displaced.isEmpty())
            QFile::remove(replaced.displaced);
        return namesIn(dir.path());
    }
};

} // namespace

// Tests of DurableFile's replace, overwrite and renameAside, of SystemError's texts, and of
// FileStamp's judgement of change.
class DurableFileTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs an errno with a part its Japanese text must hold, such as "no space on disk"
    // for ENOSPC and "no permission" for both EACCES and EPERM.
    void systemError_namesTheCauseInJapanese_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("cause");
        QTest::newRow("ENOSPC") << ENOSPC << QStringLiteral("ディスクに空きがありません");
        QTest::newRow("EDQUOT") << EDQUOT << QStringLiteral("クォータ");
        QTest::newRow("EACCES") << EACCES << QStringLiteral("権限がありません");
        QTest::newRow("EPERM") << EPERM << QStringLiteral("権限がありません");
        QTest::newRow("EROFS") << EROFS << QStringLiteral("読み取り専用");
        QTest::newRow("EIO") << EIO << QStringLiteral("入出力エラー");
        QTest::newRow("ENOENT") << ENOENT << QStringLiteral("見つかりません");
        QTest::newRow("EISDIR") << EISDIR << QStringLiteral("フォルダーがあります");
        QTest::newRow("ENOTDIR") << ENOTDIR << QStringLiteral("フォルダーではありません");
        QTest::newRow("ELOOP") << ELOOP << QStringLiteral("循環");
        QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << QStringLiteral("パスが長すぎます");
        QTest::newRow("EMFILE") << EMFILE << QStringLiteral("開いているファイルが多すぎます");
        QTest::newRow("ENFILE") << ENFILE << QStringLiteral("システムのファイル数");
        // EMLINK and a number the C library lacks get no Japanese name; the text falls back to
        // "error number" followed by the value, 31 for EMLINK on Linux.
        QTest::newRow("EMLINK") << EMLINK << QStringLiteral("エラー番号 31");
        QTest::newRow("a number the C library does not know")
            << 4321 << QStringLiteral("エラー番号 4321");
    }

    void systemError_namesTheCauseInJapanese()
    {
        QFETCH(int, number);
        QFETCH(QString, cause);
        const QString text = SystemError {number}.text();
        // contains() rather than equality lets the text say more than the cause; the regex below
        // then allows no two Latin letters in a row, except in the EDQUOT text.
        QVERIFY2(text.contains(cause), qPrintable(text));
        // No English system text, "Unknown error" included.
        QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}")))
                     || number == EDQUOT,
                 qPrintable(text));
    }

    // The inode at the name must change: the new bytes arrive as a new file renamed over the old,
    // never written into it.
    void replace_putsTheNewBytesAtTheName()
    {
        Folder folder;
        const ino_t before = inodeOf(folder.file);
        const auto replaced = DurableFile::replace(folder.file, {New}, FileOwner::of(folder.file));
        QVERIFY(!replaced.error);
        QCOMPARE(readBytes(folder.file), New);
        QVERIFY(inodeOf(folder.file) != before);
        // Where the file system swaps the two, the old file is handed back, whole.
        if (!replaced.displaced.isEmpty()) {
            // A swapped-out old file keeps the temporary name replace() made for it in the same
            // folder.
            QVERIFY(replaced.displaced.startsWith(DurableFile::temporaryPrefix(folder.file)));
            QCOMPARE(readBytes(replaced.displaced), Old);
        }
        QCOMPARE(folder.namesAfter(replaced), QStringList {"Data.ini"});
    }

    // A text in more pieces than one system call takes, some empty, writes as the whole text, in
    // place or as a new file, and the stamp of the written file is the stamp of those bytes.
    void manyPieces_writeTheWholeText()
    {
        // Numbers 0 to 2999, with no comma after every seventh one, make 13,461 bytes: 10,890
        // digits and 2,571 commas.
        QByteArray whole;
        for (int i = 0; i < 3000; ++i)
            whole += QByteArray::number(i) + (i % 7 == 0 ? "" : ",");
        TextPieces pieces;
        qsizetype at = 0;
        // Piece sizes cycle through 0, 1, 2, 3 and 4, so every fifth piece is empty and ten bytes
        // take five pieces, about 6,700 pieces in all; the last piece is cut to what is left.
        for (int i = 0; at < whole.size(); ++i) {
            const qsizetype size = std::min<qsizetype>(i % 5, whole.size() - at);
            pieces.push_back(QByteArrayView(whole).sliced(at, size));
            at += size;
        }
        // With IOV_MAX at 1024 on Linux, more than 3 × IOV_MAX pieces cannot go in one vectored
        // write.
        QVERIFY(pieces.size() > 3 * IOV_MAX);

        Folder folder;
        const auto replaced = DurableFile::replace(folder.file, pieces, std::nullopt);
        QVERIFY(!replaced.error);
        QCOMPARE(readBytes(folder.file), whole);
        // The stamp replace() hands back must match the whole text and find the file on disk
        // unchanged.
        QVERIFY(replaced.written->stampsBytes({whole}));
        QCOMPARE(replaced.written->changeAt(folder.file), FileStamp::Change::Unchanged);

        const int fd = ::open(QFile::encodeName(folder.file).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        // The file is first grown to twice the text's length, all 'x', so the comparison below
        // passes only if overwrite() also cuts off the tail.
        QVERIFY(writeBytes(folder.file, QByteArray(2 * whole.size(), 'x')));
        QVERIFY(!DurableFile::overwrite(fd, pieces));
        ::close(fd);
        QCOMPARE(readBytes(folder.file), whole);
    }

    void replace_newFileWhereThereWasNone()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Data.ini.bak"));
        // With umask 027 and no owner to copy from, a new file gets 0666 less 027, which is 0640;
        // the old mask is restored right after the call.
        const mode_t mask = ::umask(027);
        const auto replaced = DurableFile::replace(file, {New}, std::nullopt);
        ::umask(mask);
        QVERIFY(!replaced.error);
        QVERIFY(replaced.displaced.isEmpty());
        QCOMPARE(readBytes(file), New);
        QCOMPARE(modeOf(file) & 07777, mode_t(0640));
    }

    void replace_keepsTheMode()
    {
        Folder folder;
        // With the old file's owner passed in, its 0604 mode carries over to the new file.
        QVERIFY(::chmod(QFile::encodeName(folder.file).constData(), 0604) == 0);
        const auto replaced = DurableFile::replace(folder.file, {New}, FileOwner::of(folder.file));
        QVERIFY(!replaced.error);
        QCOMPARE(modeOf(folder.file) & 07777, mode_t(0604));
    }

    void replace_symbolicLinkIsReplacedNotWrittenThrough()
    {
        Folder folder;
        const QString precious = folder.dir.filePath(QStringLiteral("precious"));
        QVERIFY(writeBytes(precious, "keep me"));
        QVERIFY(QFile::remove(folder.file));
        // Data.ini becomes a symbolic link to another file; replace() must put a regular file at
        // the name and leave the link's target as it was.
        QVERIFY(QFile::link(precious, folder.file));

        const auto replaced = DurableFile::replace(folder.file, {New}, std::nullopt);
        QVERIFY(!replaced.error);
        QVERIFY(S_ISREG(modeOf(folder.file)));
        QCOMPARE(readBytes(folder.file), New);
        QCOMPARE(readBytes(precious), QByteArray("keep me"));
    }

    // After replace(), the second hard link still points at the old inode and its old bytes.
    void replace_splitsAHardLink()
    {
        Folder folder;
        const QString other = folder.dir.filePath(QStringLiteral("other name"));
        QVERIFY(
            ::link(QFile::encodeName(folder.file).constData(), QFile::encodeName(other).constData())
            == 0);
        const auto replaced = DurableFile::replace(folder.file, {New}, FileOwner::of(folder.file));
        QVERIFY(!replaced.error);
        QCOMPARE(readBytes(folder.file), New);
        QCOMPARE(readBytes(other), Old);
    }

    // Each scene gives the errno the failed replace() must report.
    void replace_failure_leavesTheFileAndNothingBeside_data()
    {
        QTest::addColumn<QString>("scene");
        QTest::addColumn<int>("number");
        QTest::newRow("a folder at the name") << QStringLiteral("folder") << int(EISDIR);
        QTest::newRow("the folder is a file") << QStringLiteral("not a folder") << int(ENOTDIR);
        QTest::newRow("file size limit") << QStringLiteral("limit") << int(EFBIG);
    }

    void replace_failure_leavesTheFileAndNothingBeside()
    {
        QFETCH(QString, scene);
        QFETCH(int, number);
        Folder folder;
        QString target = folder.file;
        if (scene == QLatin1String("folder")) {
            // A folder stands at the target's name, so nothing can be renamed over it.
            target = folder.dir.filePath(QStringLiteral("Data.ini.bak"));
            QVERIFY(QDir(folder.dir.path()).mkdir(QStringLiteral("Data.ini.bak")));
        } else if (scene == QLatin1String("not a folder")) {
            // The path runs through Data.ini, which is a file, not a folder.
            target = folder.file + QStringLiteral("/Data.ini");
        }

        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit restore = limit;
        // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of ending the
        // process.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (scene == QLatin1String("limit")) {
            // A limit of 10 bytes is below the 36 bytes of New.
            limit.rlim_cur = 10;
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const auto replaced = DurableFile::replace(target, {New}, FileOwner::of(folder.file));
        ::setrlimit(RLIMIT_FSIZE, &restore);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(replaced.error);
        QCOMPARE(replaced.error->number, number);
        // The old file is whole, and the listing shows that no temporary file was left beside it.
        QCOMPARE(readBytes(folder.file), Old);
        QStringList expected {"Data.ini"};
        if (scene == QLatin1String("folder"))
            expected << "Data.ini.bak";
        QCOMPARE(namesIn(folder.dir.path()), expected);
    }

    void overwrite_writesOverTheSameFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("longer") << New;
        QTest::newRow("shorter") << QByteArray("x");
    }

    // overwrite() writes through the open descriptor, so the inode stays the same; the "shorter"
    // row checks that the file is cut to one byte.
    void overwrite_writesOverTheSameFile()
    {
        QFETCH(QByteArray, bytes);
        Folder folder;
        const ino_t before = inodeOf(folder.file);
        const int fd = ::open(QFile::encodeName(folder.file).constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(fd >= 0);
        const auto error = DurableFile::overwrite(fd, {bytes});
        ::close(fd);
        QVERIFY(!error);
        QCOMPARE(readBytes(folder.file), bytes);
        QCOMPARE(inodeOf(folder.file), before);
        QCOMPARE(namesIn(folder.dir.path()), QStringList {"Data.ini"});
    }

    // renameAside() must refuse with EEXIST where the destination exists, and leave both files as
    // they were.
    void renameAside_neverReplaces()
    {
        Folder folder;
        const QString kept = folder.dir.filePath(QStringLiteral("kept"));
        QVERIFY(writeBytes(kept, "kept before"));
        const auto error = DurableFile::renameAside(folder.file, kept);
        QVERIFY(error);
        QCOMPARE(error->number, int(EEXIST));
        QCOMPARE(readBytes(kept), QByteArray("kept before"));
        QCOMPARE(readBytes(folder.file), Old);
    }

    // Each scene changes the stamped file in one way and gives what changeAt() must report.
    void stamp_tellsOtherBytesFromATouch_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<FileStamp::Change>("seen");
        QTest::newRow("nothing") << QStringLiteral("nothing") << FileStamp::Change::Unchanged;
        QTest::newRow("touched") << QStringLiteral("touch") << FileStamp::Change::Unchanged;
        QTest::newRow("the same bytes in a new file")
            << QStringLiteral("same bytes") << FileStamp::Change::Unchanged;
        QTest::newRow("other bytes, same size and time")
            << QStringLiteral("same size and time") << FileStamp::Change::Changed;
        QTest::newRow("replaced") << QStringLiteral("replaced") << FileStamp::Change::Changed;
        QTest::newRow("removed") << QStringLiteral("removed") << FileStamp::Change::Missing;
    }

    void stamp_tellsOtherBytesFromATouch()
    {
        QFETCH(QString, change);
        QFETCH(FileStamp::Change, seen);
        Folder folder;
        const auto reading = FileStamp::read(folder.file);
        QVERIFY(std::holds_alternative<FileStamp::Reading>(reading));
        QCOMPARE(std::get<FileStamp::Reading>(reading).bytes, Old);
        const FileStamp stamp = std::get<FileStamp::Reading>(reading).stamp;
        const QByteArray name = QFile::encodeName(folder.file);

        struct stat before = {};
        ::stat(name.constData(), &before);
        if (change == QLatin1String("touch")) {
            // utimensat with null times sets both times to now without touching the bytes, which
            // must still count as unchanged.
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), nullptr, 0) == 0);
        } else if (change == QLatin1String("same bytes")) {
            QVERIFY(QFile::remove(folder.file));
            QVERIFY(writeBytes(folder.file, Old));
        } else if (change == QLatin1String("same size and time")) {
            // "old" becomes "new" at the same length, and both times are then set back to what
            // they were, so only the bytes can tell the change.
            QVERIFY(writeBytes(folder.file, QByteArray(Old).replace("old", "new")));
            const timespec times[2] = {before.st_atim, before.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
        } else if (change == QLatin1String("replaced")) {
            QVERIFY(!DurableFile::replace(folder.file, {New}, std::nullopt).error);
        } else if (change == QLatin1String("removed")) {
            QVERIFY(QFile::remove(folder.file));
        }
        QCOMPARE(stamp.changeAt(folder.file), seen);
    }

    // The file a save swaps out is judged by what it is, not read back: untouched since it was
    // stamped, it is the stamped file; written over between the look and the swap, also with its
    // size and time as they were, it is another; only one whose time alone changed is read to tell.
    void replace_displacedFileIsJudgedWithoutReadingIt_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<FileStamp::Change>("seen");
        QTest::addColumn<bool>("read");
        QTest::newRow("untouched")
            << QStringLiteral("none") << FileStamp::Change::Unchanged << false;
        QTest::newRow("written over, another size")
            << QStringLiteral("size") << FileStamp::Change::Changed << true;
        QTest::newRow("written over, the same size, another time")
            << QStringLiteral("time") << FileStamp::Change::Changed << true;
        QTest::newRow("written over, the same size and time")
            << QStringLiteral("same size and time") << FileStamp::Change::Changed << true;
        QTest::newRow("touched, the same bytes")
            << QStringLiteral("touch") << FileStamp::Change::Unchanged << true;
    }

    // The file is made 1 MiB so that any read of it back shows in bytesReadSoFar().
    void replace_displacedFileIsJudgedWithoutReadingIt()
    {
        QFETCH(QString, change);
        QFETCH(FileStamp::Change, seen);
        QFETCH(bool, read);
        Folder folder;
        // Large enough that reading it back cannot hide among the reads of a few names.
        const QByteArray large(1024 * 1024, 'a');
        QVERIFY(writeBytes(folder.file, large));
        const auto reading = FileStamp::read(folder.file);
        QVERIFY(std::holds_alternative<FileStamp::Reading>(reading));
        const FileStamp stamp = std::get<FileStamp::Reading>(reading).stamp;
        const QByteArray name = QFile::encodeName(folder.file);
        struct stat looked = {};
        QVERIFY(::stat(name.constData(), &looked) == 0);

        QByteArray other = large;
        other[0] = 'b';
        if (change == QLatin1String("size")) {
            QVERIFY(writeBytes(folder.file, large + "more"));
        } else if (change == QLatin1String("time")) {
            QVERIFY(writeBytes(folder.file, other));
            // The modified time moves 10 whole seconds ahead while the size stays the same.
            const timespec times[2] = {looked.st_atim, {looked.st_mtim.tv_sec + 10, 0}};
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
        } else if (change == QLatin1String("same size and time")) {
            QVERIFY(writeBytes(folder.file, other));
            const timespec times[2] = {looked.st_atim, looked.st_mtim};
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
        } else if (change == QLatin1String("touch")) {
            const timespec times[2] = {looked.st_atim, {looked.st_mtim.tv_sec + 10, 0}};
            QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);
        }

        const qint64 before = bytesReadSoFar();
        const auto replaced = DurableFile::replace(folder.file, {New}, std::nullopt);
        QVERIFY(!replaced.error);
        // On a file system that cannot swap two files there is no displaced file to judge.
        if (replaced.displaced.isEmpty())
            QSKIP("the file system cannot swap two files");
        // The displaced file is judged against the stamp taken before the change, together with
        // what replace() recorded of it before the swap.
        QCOMPARE(stamp.changeAfterRename(replaced.displaced, replaced.displacedBefore), seen);
        const qint64 readBytes = bytesReadSoFar() - before;
        // A row that must read the file has to account for at least the whole 1 MiB; one that must
        // not stays below it.
        QVERIFY2(read ? readBytes >= large.size() : readBytes < large.size(),
                 qPrintable(QString::number(readBytes)));
    }
};

QTEST_GUILESS_MAIN(DurableFileTest)
#include "tst_durablefile.moc"
