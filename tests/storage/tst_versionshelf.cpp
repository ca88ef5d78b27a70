// The folder of kept versions beside the prize file: each version a plain prize file named by its
// kind and time, never over another file, identical bytes once, let go by the keeping rule (by
// count and time, and beyond its bound in bytes); the names of earlier versions and sync tools'
// conflict copies found where they are, a copy moved in under its time, never a link; what a
// cut-off keeping left tidied.
#include "storage/keepingrule.h"
#include "storage/prizefile.h"
#include "storage/versionshelf.h"

#include "recordfiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace tessaron;
using namespace recordfiles;
using Kind = KeptVersion::Kind;

namespace {

const QDateTime Kept(QDate(2026, 12, 13), QTime(10, 15, 0));

// A folder with Data.ini, and its folder of versions; the user's data folder (XDG_DATA_HOME)
// apart, while it lives.
struct Folder
{
    QTemporaryDir dir;
    QTemporaryDir data;
    QString file = dir.filePath(QStringLiteral("Data.ini"));
    VersionShelf shelf = VersionShelf::besideFile(file);

    Folder()
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        writeBytes(file, bytesOf(tableWith(QStringLiteral("today"))));
    }
    ~Folder() { qunsetenv("XDG_DATA_HOME"); }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;

    QString path(const QString &name) const { return dir.filePath(name); }
    QString versionPath(const QString &name) const { return shelf.folder() + u'/' + name; }
    QStringList versions() const { return namesIn(shelf.folder()); }
};

QString keptPath(const std::variant<QString, SystemError> &kept)
{
    if (const auto *error = std::get_if<SystemError>(&kept))
        return QStringLiteral("error: ") + error->text();
    return std::get<QString>(kept);
}

mode_t modeOf(const QString &path)
{
    struct stat status = {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

void setModified(const QString &path, const QDateTime &when)
{
    const timespec time {when.toSecsSinceEpoch(), 0};
    const timespec times[2] = {time, time};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
}

} // namespace

class VersionShelfTest : public QObject
{
    Q_OBJECT

private slots:
    void keep_writesAPlainPrizeFileNamedByKindAndTime_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("the records before a run's changes")
            << int(Kind::Opened) << "opened-20261213-101500.ini";
        QTest::newRow("another program's version")
            << int(Kind::Changed) << "changed-20261213-101500.ini";
        QTest::newRow("a file that could not be read")
            << int(Kind::Damaged) << "damaged-20261213-101500.ini";
        QTest::newRow("the records before a restore")
            << int(Kind::BeforeRestore) << "before-restore-20261213-101500.ini";
        QTest::newRow("the records before another program's changes were merged")
            << int(Kind::BeforeMerge) << "before-merge-20261213-101500.ini";
        QTest::newRow("an unfinished save")
            << int(Kind::Unfinished) << "pending-20261213-101500.ini";
        QTest::newRow("what a save taken back replaced")
            << int(Kind::Replaced) << "replaced-20261213-101500.ini";
        QTest::newRow("a sync tool's conflict copy")
            << int(Kind::ConflictCopy) << "conflict-20261213-101500.ini";
    }

    void keep_writesAPlainPrizeFileNamedByKindAndTime()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        Folder folder;
        const QByteArray bytes = bytesOf(tableWith(QStringLiteral("景品"), 3));
        const QString kept = keptPath(folder.shelf.keep(Kind(kind), {bytes}, Kept));
        QCOMPARE(kept, folder.path(QStringLiteral("Data.ini.versions/") + name));
        QCOMPARE(readBytes(kept), bytes);
        // A file the earlier Windows program opens as Data.ini, with the same records.
        PrizeTable table;
        QVERIFY(!PrizeFile::load(kept, table));
        QCOMPARE(table, tableWith(QStringLiteral("景品"), 3));
        QCOMPARE(folder.versions(), QStringList {name});
        // Nothing beside the file.
        QCOMPARE(namesIn(folder.dir.path()), (QStringList {"Data.ini", "Data.ini.versions"}));
    }

    void keep_neverReplacesAFile()
    {
        Folder folder;
        QVERIFY(QDir().mkdir(folder.shelf.folder()));
        const QString taken = folder.versionPath(QStringLiteral("opened-20261213-101500.ini"));
        QVERIFY(writeBytes(taken, "the user's own file"));
        const QByteArray bytes = bytesOf(tableWith(QStringLiteral("kept")));
        const QString kept = keptPath(folder.shelf.keep(Kind::Opened, {bytes}, Kept));
        QCOMPARE(kept, folder.versionPath(QStringLiteral("opened-20261213-101500-2.ini")));
        QCOMPARE(readBytes(taken), QByteArray("the user's own file"));
        QCOMPARE(readBytes(kept), bytes);
    }

    // A version's hash is kept beside it: keeping bytes of the size many versions have, in a new
    // run, reads none of them but the one whose hash is theirs.
    void keep_readsOnlyTheVersionWhoseHashIsTheBytes_data()
    {
        QTest::addColumn<int>("heldBy");
        QTest::newRow("bytes no version holds") << -1;
        QTest::newRow("bytes a version holds") << 7;
    }

    void keep_readsOnlyTheVersionWhoseHashIsTheBytes()
    {
        QFETCH(int, heldBy);
        Folder folder;
        // Names of one length, long enough that a version read cannot hide among other reads.
        const auto bytesNumbered = [](int number) {
            return bytesOf(tableWith(QString(30000, u'x') + QString::number(number + 100)));
        };
        constexpr int Count = KeepingRule::NewestOfEachKind;
        QStringList kept;
        for (int each = 0; each < Count; ++each) {
            kept << keptPath(folder.shelf.keep(Kind::BeforeRestore, {bytesNumbered(each)},
                                               Kept.addSecs(-60 * each)));
        }
        const QByteArray bytes = bytesNumbered(heldBy >= 0 ? heldBy : Count);

        const VersionShelf nextRun = VersionShelf::besideFile(folder.file);
        const qint64 before = bytesReadSoFar();
        const QString path = keptPath(nextRun.keep(Kind::Opened, {bytes}, Kept.addSecs(60)));
        const qint64 read = bytesReadSoFar() - before;
        QCOMPARE(readBytes(path), bytes);
        QCOMPARE(folder.versions().size(), Count + 1);
        if (heldBy >= 0) {
            QCOMPARE(inodeOf(path), inodeOf(kept.at(heldBy)));
            QVERIFY2(read >= bytes.size() && read < 2 * bytes.size(),
                     qPrintable(QString::number(read)));
        } else {
            QVERIFY2(read < bytes.size(), qPrintable(QString::number(read)));
        }
    }

    // A hash kept beside a version is trusted only while the file is as it was hashed: a version
    // written over since, to another size or at another time, is read again, and found to hold
    // the bytes it holds now. One written over with its size and time set back may be passed
    // over; the bytes are kept all the same, whole.
    void keep_readsAgainAVersionWrittenOverSinceItsHash_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("foundThere");
        QTest::newRow("another size") << QStringLiteral("size") << true;
        QTest::newRow("the same size, another time") << QStringLiteral("time") << true;
        QTest::newRow("the same size and time") << QStringLiteral("same size and time") << false;
    }

    void keep_readsAgainAVersionWrittenOverSinceItsHash()
    {
        QFETCH(QString, change);
        QFETCH(bool, foundThere);
        Folder folder;
        const QByteArray first = bytesOf(tableWith(QStringLiteral("alpha")));
        const QString version = keptPath(folder.shelf.keep(Kind::BeforeRestore, {first}, Kept));
        QCOMPARE(readBytes(version), first);
        const QByteArray name = QFile::encodeName(version);
        struct stat hashed = {};
        QVERIFY(::stat(name.constData(), &hashed) == 0);

        const QByteArray now
            = bytesOf(tableWith(change == QLatin1String("size") ? QStringLiteral("alphabet")
                                                                : QStringLiteral("bravo")));
        QVERIFY(writeBytes(version, now));
        QCOMPARE(inodeOf(version), hashed.st_ino);
        const timespec times[2] = {hashed.st_atim,
                                   change == QLatin1String("same size and time")
                                       ? hashed.st_mtim
                                       : timespec {hashed.st_mtim.tv_sec + 10, 0}};
        QVERIFY(::utimensat(AT_FDCWD, name.constData(), times, 0) == 0);

        const VersionShelf nextRun = VersionShelf::besideFile(folder.file);
        const QString kept = keptPath(nextRun.keep(Kind::BeforeRestore, {now}, Kept.addSecs(3600)));
        QCOMPARE(readBytes(kept), now);
        QCOMPARE(kept == version, foundThere);
        // Nor is the first version's hash taken for the bytes it held before.
        const QString again
            = keptPath(nextRun.keep(Kind::BeforeRestore, {first}, Kept.addSecs(7200)));
        QCOMPARE(readBytes(again), first);
    }

    // Bytes the folder holds are held once on the disk, and each version keeps the kind and the
    // time of the event that made it: the same kind again is the version as it was first kept;
    // another kind is a name of its own for the same file.
    void keep_ofBytesHeldAlready_keepsEachEventOnce()
    {
        Folder folder;
        const QByteArray bytes = bytesOf(tableWith(QStringLiteral("same")));
        const QString first = keptPath(folder.shelf.keep(Kind::BeforeRestore, {bytes}, Kept));
        QCOMPARE(first, folder.versionPath(QStringLiteral("before-restore-20261213-101500.ini")));
        const ino_t file = inodeOf(first);

        // The same kind an hour later: the records seen again.
        QCOMPARE(keptPath(folder.shelf.keep(Kind::BeforeRestore, {bytes}, Kept.addSecs(3600))),
                 first);
        // Opened a day later: an event of its own, the same file.
        const QString opened = keptPath(folder.shelf.keep(Kind::Opened, {bytes}, Kept.addDays(1)));
        QCOMPARE(opened, folder.versionPath(QStringLiteral("opened-20261214-101500.ini")));
        QCOMPARE(inodeOf(opened), file);
        QCOMPARE(
            folder.versions(),
            (QStringList {"before-restore-20261213-101500.ini", "opened-20261214-101500.ini"}));
        QCOMPARE(readBytes(first), bytes);
    }

    void keep_letsGoOfWhatTheRuleKeepsNoMore()
    {
        Folder folder;
        QVERIFY(QDir().mkdir(folder.shelf.folder()));
        const QDateTime now = QDateTime::currentDateTime();
        // Twenty of today, and one a day for 70 days before them.
        QStringList staying;
        for (int hour = 1; hour < KeepingRule::NewestOfEachKind; ++hour) {
            const QString name
                = KeptVersion::stemOf(Kind::Opened, now.addSecs(-hour)) + KeptVersion::suffix();
            QVERIFY(writeBytes(folder.versionPath(name), QByteArray::number(hour)));
            staying << name;
        }
        for (int day = 1; day <= 70; ++day) {
            const QString name
                = KeptVersion::stemOf(Kind::Opened, now.addDays(-day)) + KeptVersion::suffix();
            QVERIFY(writeBytes(folder.versionPath(name), QByteArray::number(-day)));
            if (day < KeepingRule::DaysOfOneADay)
                staying << name;
        }
        // Neither a file of another name in the folder nor an old version beside the file goes.
        QVERIFY(writeBytes(folder.versionPath(QStringLiteral("notes.txt")), "mine"));
        staying << QStringLiteral("notes.txt");
        QVERIFY(writeBytes(folder.path(QStringLiteral("Data.ini.changed-20200101-000000")),
                           bytesOf(PrizeTable())));

        const QString kept = keptPath(
            folder.shelf.keep(Kind::Opened, {bytesOf(tableWith(QStringLiteral("new")))}, now));
        staying << QFileInfo(kept).fileName();
        staying.sort();
        QCOMPARE(folder.versions(), staying);
        QVERIFY(QFileInfo::exists(folder.path(QStringLiteral("Data.ini.changed-20200101-000000"))));
    }

    // Found where earlier versions of the program kept them; nothing there is moved or removed.
    // Beyond what the rule keeps by count and time, another program's version stays while it holds
    // a prize that no other file holds (a side that lost to the run's save, say); one whose prizes
    // the file or a version that stays holds goes.
    void keep_neverLetsGoOfAPrizeNoOtherFileHolds_data()
    {
        QTest::addColumn<bool>("cumulative");
        QTest::addColumn<int>("lettingGo");
        // A program that writes the file again and again, within one minute: each version adds a
        // prize to the one before, or holds a prize of its own.
        QTest::newRow("a burst of versions, each adding to the one before") << true << 5;
        QTest::newRow("a burst of versions, each with a prize of its own") << false << 0;
    }

    void keep_neverLetsGoOfAPrizeNoOtherFileHolds()
    {
        QFETCH(bool, cumulative);
        QFETCH(int, lettingGo);
        Folder folder;
        constexpr int Count = KeepingRule::NewestOfEachKind + 5;
        PrizeTable written = tableWith(QStringLiteral("today"));
        for (int each = 0; each < Count; ++each) {
            PrizeTable version = cumulative ? written : tableWith(QStringLiteral("today"));
            version.setSlot(20, cumulative ? each : 0, cp932(QStringLiteral("w%1").arg(each)), 1);
            written = version;
            const auto kept = folder.shelf.keep(Kind::Changed, {bytesOf(version)},
                                                Kept.addDays(-100).addSecs(each));
            QVERIFY(std::holds_alternative<QString>(kept));
        }
        QCOMPARE(folder.versions().size(), Count - lettingGo);
        // The newest stays, whatever it holds.
        QVERIFY(folder.versions().contains(
            KeptVersion::stemOf(Kind::Changed, Kept.addDays(-100).addSecs(Count - 1))
            + KeptVersion::suffix()));
    }

    void keep_letsGoOfOthersVersionsThatTheFileHolds()
    {
        Folder folder;
        // Five versions of another program's whose only prize the file holds, then ten with a
        // prize of their own, then twenty more of the file's prize: beyond the newest twenty, the
        // ten stay and the five go.
        QStringList staying;
        for (int each = 0; each < 35; ++each) {
            // The same prize with another count each time, as counts change.
            PrizeTable version = tableWith(QStringLiteral("today"), each + 1);
            if (each >= 5 && each < 15)
                version.setSlot(30, 0, cp932(QStringLiteral("lost %1").arg(each)), 1);
            const QDateTime when = Kept.addDays(-100).addSecs(60 * each);
            const auto kept = folder.shelf.keep(Kind::Changed, {bytesOf(version)}, when);
            QVERIFY(std::holds_alternative<QString>(kept));
            if (each >= 5)
                staying << KeptVersion::stemOf(Kind::Changed, when) + KeptVersion::suffix();
        }
        QCOMPARE(folder.versions(), staying);
    }

    // Large versions, one a day for 25 days: beyond 20 of them the oldest go at the next keeping;
    // another program's version that alone holds a prize stays all the same, as does the newest of
    // its kind. The large ones are sparse files, of 4 MiB rather than 40, as the search for a
    // prize reads them: their size is what counts (20 of them, 80 MiB, above the least bound).
    void keep_letsGoOfTheOldestBeyondTheBoundInBytes()
    {
        Folder folder;
        QVERIFY(QDir().mkdir(folder.shelf.folder()));
        const QDateTime now = QDateTime::currentDateTime();
        constexpr qint64 Large = 4 * 1024 * 1024;
        const auto nameOf = [](Kind kind, const QDateTime &when) {
            return KeptVersion::stemOf(kind, when) + KeptVersion::suffix();
        };
        QStringList staying;
        for (int day = 1; day <= 25; ++day) {
            const QString name = nameOf(Kind::Opened, now.addDays(-day));
            QFile large(folder.versionPath(name));
            QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(Large));
            if (day < 20)
                staying << name;
        }
        const QString seen = nameOf(Kind::Changed, now.addDays(-31));
        QVERIFY(writeBytes(folder.versionPath(seen), bytesOf(tableWith(QStringLiteral("today")))));
        const QString lost = nameOf(Kind::Changed, now.addDays(-30));
        QVERIFY(writeBytes(folder.versionPath(lost),
                           bytesOf(tableWith(QStringList {"today", "lost"}))));
        const QString newest = nameOf(Kind::Changed, now.addDays(-29));
        QVERIFY(
            writeBytes(folder.versionPath(newest), bytesOf(tableWith(QStringLiteral("today"), 2))));
        staying << lost << newest;

        const QString kept = keptPath(
            folder.shelf.keep(Kind::Opened, {bytesOf(tableWith(QStringLiteral("new")))}, now));
        staying << QFileInfo(kept).fileName();
        staying.sort();
        QCOMPARE(folder.versions(), staying);
        qint64 taken = 0;
        for (const QString &name : folder.versions())
            taken += QFileInfo(folder.versionPath(name)).size();
        QVERIFY2(taken <= 20 * Large, qPrintable(QString::number(taken)));
    }

    void list_findsEveryVersionNewestFirst()
    {
        Folder folder;
        const QByteArray bytes = bytesOf(PrizeTable());
        const QStringList beside {"Data.ini.tessaron-bak",
                                  "Data.ini.bak",
                                  "Data.ini.changed-20261201-080000",
                                  "Data.ini.pending-20261202-080000",
                                  "Data.ini.replaced-20261203-080000-2",
                                  "Data.ini.old",
                                  "Data.ini.changed-yesterday",
                                  "Data.ini.opened-20261204-080000"};
        for (const QString &name : beside)
            QVERIFY(writeBytes(folder.path(name), bytes));
        setModified(folder.path(QStringLiteral("Data.ini.tessaron-bak")),
                    QDateTime(QDate(2026, 11, 1), QTime(9, 0)));
        setModified(folder.path(QStringLiteral("Data.ini.bak")),
                    QDateTime(QDate(2026, 12, 5), QTime(9, 0)));
        QVERIFY(!std::holds_alternative<SystemError>(
            folder.shelf.keep(Kind::BeforeRestore, {bytes}, Kept)));
        QVERIFY(QDir().mkdir(folder.versionPath(QStringLiteral("opened-20261213-120000.ini"))));

        QStringList listed;
        for (const KeptVersion &version : folder.shelf.list()) {
            listed << QStringLiteral("%1 %2 %3")
                          .arg(QFileInfo(version.path).fileName(),
                               KeptVersion::nameOf(version.kind),
                               version.time.toString(QStringLiteral("MMdd-HHmm")));
        }
        QCOMPARE(listed,
                 (QStringList {"before-restore-20261213-101500.ini before-restore 1213-1015",
                               "Data.ini.bak backup 1205-0900",
                               "Data.ini.replaced-20261203-080000-2 replaced 1203-0800",
                               "Data.ini.pending-20261202-080000 pending 1202-0800",
                               "Data.ini.changed-20261201-080000 changed 1201-0800",
                               "Data.ini.tessaron-bak opened 1101-0900"}));
        for (const QString &name : beside)
            QCOMPARE(readBytes(folder.path(name)), bytes);
    }

    // Each tool's copy beside the file is listed where it lies, at the time its name tells (the
    // file's own where it tells less); other names, links and what is no file are not; nothing
    // beside the file is touched.
    void list_findsConflictCopiesBesideTheFile()
    {
        Folder folder;
        QTemporaryDir elsewhere;
        const QByteArray bytes = bytesOf(tableWith(QStringLiteral("the other machine's")));
        const QStringList copies {"Data.sync-conflict-20261201-080000-ABCDEFG.ini",
                                  "Data (Taro's conflicted copy 2026-12-02).ini",
                                  "Data (山田 の競合コピー 2026-12-03) (1).ini",
                                  "Data (conflicted copy 2026-12-04 080000).ini",
                                  "Data_conflict-20261205-080000.ini",
                                  "Data (SFConflict taro@example.com 2026-12-06-08-00-00).ini",
                                  "Data.Conflict.ini"};
        const QStringList others {"Data (1).ini", "Other.sync-conflict-20261207-080000.ini",
                                  "Data.ini.old"};
        for (const QString &name : copies + others)
            QVERIFY(writeBytes(folder.path(name), bytes));
        setModified(folder.path(QStringLiteral("Data (Taro's conflicted copy 2026-12-02).ini")),
                    QDateTime(QDate(2026, 12, 2), QTime(21, 30)));
        setModified(folder.path(QStringLiteral("Data.Conflict.ini")),
                    QDateTime(QDate(2026, 11, 30), QTime(7, 0)));
        QVERIFY(writeBytes(elsewhere.filePath(QStringLiteral("any.ini")), bytes));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("any.ini")),
                            folder.path(QStringLiteral("Data.sync-conflict-20261208-080000.ini"))));
        QVERIFY(::mkfifo(QFile::encodeName(folder.path(QStringLiteral(
                                               "Data (conflicted copy 2026-12-09 080000).ini")))
                             .constData(),
                         0600)
                == 0);
        QVERIFY(!std::holds_alternative<SystemError>(
            folder.shelf.keep(Kind::Opened, {bytesOf(PrizeTable())}, Kept)));

        const auto describe = [](const QList<KeptVersion> &versions) {
            QStringList described;
            for (const KeptVersion &version : versions) {
                described << QStringLiteral("%1 %2 %3")
                                 .arg(QFileInfo(version.path).fileName(),
                                      KeptVersion::nameOf(version.kind),
                                      version.time.toString(QStringLiteral("MMdd-HHmm")));
            }
            return described;
        };
        const QStringList listedCopies {
            "Data (SFConflict taro@example.com 2026-12-06-08-00-00).ini conflict 1206-0800",
            "Data_conflict-20261205-080000.ini conflict 1205-0800",
            "Data (conflicted copy 2026-12-04 080000).ini conflict 1204-0800",
            "Data (山田 の競合コピー 2026-12-03) (1).ini conflict 1203-0000",
            "Data (Taro's conflicted copy 2026-12-02).ini conflict 1202-2130",
            "Data.sync-conflict-20261201-080000-ABCDEFG.ini conflict 1201-0800",
            "Data.Conflict.ini conflict 1130-0700"};
        QCOMPARE(describe(folder.shelf.conflictCopies()), listedCopies);
        QCOMPARE(describe(folder.shelf.list()),
                 QStringList {"opened-20261213-101500.ini opened 1213-1015"} + listedCopies);
        for (const QString &name : copies + others)
            QCOMPARE(readBytes(folder.path(name)), bytes);
    }

    // Moved in under the time its name tells, the same file: gone from beside the file, listed
    // once, and its records read as they were.
    void move_takesAConflictCopyInUnderItsTime()
    {
        Folder folder;
        const QString copy
            = folder.path(QStringLiteral("Data.sync-conflict-20261212-093000-ABCDEFG.ini"));
        const QByteArray bytes = bytesOf(tableWith(QStringLiteral("the other machine's"), 4));
        QVERIFY(writeBytes(copy, bytes));
        const ino_t file = inodeOf(copy);
        const KeptVersion beside = folder.shelf.conflictCopies().value(0);
        QVERIFY(beside.liesBeside(folder.file));
        const QString kept = keptPath(folder.shelf.move(Kind::ConflictCopy, copy, beside.time));
        QCOMPARE(kept, folder.versionPath(QStringLiteral("conflict-20261212-093000.ini")));
        QCOMPARE(inodeOf(kept), file);
        QVERIFY(!QFileInfo::exists(copy));
        QCOMPARE(folder.shelf.conflictCopies().size(), 0);
        const QList<KeptVersion> listed = folder.shelf.list();
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().kind, Kind::ConflictCopy);
        QVERIFY(!listed.first().liesBeside(folder.file));
        QCOMPARE(listed.first().read(),
                 std::optional(tableWith(QStringLiteral("the other machine's"), 4)));
    }

    // A link named as a copy is neither moved nor read through, nor is what is no regular file
    // moved: they stay as they are, and so does what the link leads to.
    void move_refusesALinkAndWhatIsNoFile()
    {
        Folder folder;
        QTemporaryDir elsewhere;
        const QString led = elsewhere.filePath(QStringLiteral("someone's.ini"));
        const QByteArray bytes = bytesOf(tableWith(QStringLiteral("someone's")));
        QVERIFY(writeBytes(led, bytes));
        const QString link = folder.path(QStringLiteral("Data.sync-conflict-20261212-093000.ini"));
        QVERIFY(QFile::link(led, link));
        const QString fifo = folder.path(QStringLiteral("Data.Conflict.ini"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);

        QCOMPARE(keptPath(folder.shelf.move(Kind::ConflictCopy, link, Kept)),
                 QStringLiteral("error: ") + SystemError {ELOOP}.text());
        QCOMPARE(keptPath(folder.shelf.move(Kind::ConflictCopy, fifo, Kept)),
                 QStringLiteral("error: ") + SystemError {EINVAL}.text());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(led), bytes);
        QVERIFY(QFileInfo(fifo).exists());
        QCOMPARE(folder.versions(), QStringList());
        QCOMPARE((KeptVersion {link, Kind::ConflictCopy, Kept}.read()), std::nullopt);
        QCOMPARE((KeptVersion {led, Kind::ConflictCopy, Kept}.read()),
                 std::optional(tableWith(QStringLiteral("someone's"))));
    }

    // Readable by whoever may read the file, and no one else.
    void folder_isAsPrivateAsTheFile_data()
    {
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<int>("folderMode");
        QTest::newRow("the user's alone") << 0600 << 0700;
        QTest::newRow("readable by all") << 0644 << 0755;
        QTest::newRow("writable by the group") << 0664 << 0775;
    }

    void folder_isAsPrivateAsTheFile()
    {
        QFETCH(int, fileMode);
        QFETCH(int, folderMode);
        Folder folder;
        QVERIFY(::chmod(QFile::encodeName(folder.file).constData(), mode_t(fileMode)) == 0);
        const mode_t mask = ::umask(0);
        const QString kept
            = keptPath(folder.shelf.keep(Kind::Opened, {bytesOf(PrizeTable())}, Kept));
        ::umask(mask);
        QCOMPARE(int(modeOf(folder.shelf.folder())), folderMode);
        QCOMPARE(int(modeOf(kept)), fileMode);
    }

    // A file of the user's at the folder's name stays as it is; the version goes to the user's
    // own folder, where the list finds it.
    void keep_whereAFileHasTheFoldersName_keepsInTheUsersFolder()
    {
        Folder folder;
        QVERIFY(writeBytes(folder.shelf.folder(), "a file of the user's"));
        QCOMPARE(folder.shelf.besideRefusal(), VersionShelf::Refusal::NotAFolder);
        const QString kept
            = keptPath(folder.shelf.keep(Kind::Opened, {bytesOf(PrizeTable())}, Kept));
        QCOMPARE(kept,
                 VersionShelf::usersFolderOf(folder.file)
                     + QStringLiteral("/opened-20261213-101500.ini"));
        QCOMPARE(readBytes(kept), bytesOf(PrizeTable()));
        QCOMPARE(readBytes(folder.shelf.folder()), QByteArray("a file of the user's"));
        QCOMPARE(folder.shelf.list().value(0).path, kept);
    }

    void move_takesTheFileIn()
    {
        Folder folder;
        const QString leftover = folder.path(QStringLiteral("Data.ini.tessaron-Ab12Cd"));
        const QByteArray bytes = bytesOf(tableWith(QStringLiteral("unfinished")));
        QVERIFY(writeBytes(leftover, bytes));
        const ino_t file = inodeOf(leftover);
        const QString kept = keptPath(folder.shelf.move(Kind::Unfinished, leftover, Kept));
        QCOMPARE(kept, folder.versionPath(QStringLiteral("pending-20261213-101500.ini")));
        QCOMPARE(inodeOf(kept), file);
        QVERIFY(!QFileInfo::exists(leftover));

        // The same bytes once more: the file goes, the version stays once.
        QVERIFY(writeBytes(leftover, bytes));
        QCOMPARE(keptPath(folder.shelf.move(Kind::Unfinished, leftover, Kept)), kept);
        QVERIFY(!QFileInfo::exists(leftover));
        QCOMPARE(folder.versions(), QStringList {"pending-20261213-101500.ini"});
    }

    void tidy_removesWhatACutOffKeepingLeft()
    {
        Folder folder;
        QVERIFY(QDir().mkdir(folder.shelf.folder()));
        const QStringList names {"opened-20261213-101500.ini.tessaron-Ab12Cd",
                                 "changed-20261213-101500-2.ini.tessaron-zZ9yY8",
                                 "opened-20261213-101500.ini", "notes.txt.tessaron-Ab12Cd",
                                 "opened-20261213-101500.ini.tessaron-mine"};
        for (const QString &name : names)
            QVERIFY(writeBytes(folder.versionPath(name), "x"));
        folder.shelf.tidy();
        QCOMPARE(folder.versions(),
                 (QStringList {"notes.txt.tessaron-Ab12Cd", "opened-20261213-101500.ini",
                               "opened-20261213-101500.ini.tessaron-mine"}));
    }

    // Saves in place: the user's own folder, theirs alone.
    void inUsersFolder_keepsThere()
    {
        Folder folder;
        const VersionShelf shelf = VersionShelf::inUsersFolder(folder.file);
        const QString own = VersionShelf::usersFolderOf(folder.file);
        QVERIFY2(own.startsWith(folder.data.path() + QStringLiteral("/tessaron/in-place/")),
                 qPrintable(own));
        const QString kept = keptPath(shelf.keep(Kind::Changed, {bytesOf(PrizeTable())}, Kept));
        QCOMPARE(kept, own + QStringLiteral("/changed-20261213-101500.ini"));
        QCOMPARE(int(modeOf(own)), 0700);
        QCOMPARE(namesIn(folder.dir.path()), QStringList {"Data.ini"});
        QCOMPARE(shelf.list().size(), 1);
    }
};

QTEST_GUILESS_MAIN(VersionShelfTest)
#include "tst_versionshelf.moc"
