// The names sync tools give the side of a file they set aside when both machines changed it, as
// their documentation gives them, told from every other name beside the file: what a name tells of
// the copy's time, and the time a copy is listed at where its name tells less.
#include "storage/conflictcopy.h"

#include <QTest>

using tessaron::ConflictCopyName;
using tessaron::conflictCopyName;

namespace {

// "20261213-101500" for a day and a time, "20261213" for a day alone, "" for a copy whose name
// tells no time, "-" for a name that is no conflict copy.
QString told(const std::optional<ConflictCopyName> &name)
{
    // An absent result means the name is no conflict copy at all, and gives "-", which no parsed
    // name can give.
    if (!name)
        return QStringLiteral("-");
    // Day and time are added one after the other: a day alone gives eight digits, a day and a time
    // give "yyyyMMdd-HHmmss", and neither gives the empty text of a copy that tells no time.
    QString text;
    if (name->day)
        text = name->day->toString(QStringLiteral("yyyyMMdd"));
    if (name->time)
        text += name->time->toString(QStringLiteral("-HHmmss"));
    return text;
}

} // namespace

// Table-driven checks of conflictCopyName and ConflictCopyName::timeOfCopy against copy names of
// known shapes and near misses.
class ConflictCopyTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the file the copy belongs to, a name found beside it, and what told() must
    // make of the result.
    void conflictCopyName_tellsTheCopysTime_data()
    {
        QTest::addColumn<QString>("fileOf");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("time");

        const QString data = QStringLiteral("Data.ini");
        // The day and time stand as two runs of digits after the marker; the device's ID after
        // them is optional.
        QTest::newRow("Syncthing") << data << "Data.sync-conflict-20261213-101500-ABCDEFG.ini"
                                   << "20261213-101500";
        QTest::newRow("Syncthing before the device's ID")
            << data << "Data.sync-conflict-20261213-101500.ini"
            << "20261213-101500";
        // Only a day is in these names, so the text has no time part; a trailing " (1)" counter
        // leaves the day as it was.
        QTest::newRow("Dropbox") << data << "Data (Taro's conflicted copy 2026-12-13).ini"
                                 << "20261213";
        QTest::newRow("Dropbox, a second copy of the day")
            << data << "Data (Taro's conflicted copy 2026-12-13) (1).ini"
            << "20261213";
        // The machine's name holds spaces and a typographic apostrophe, and the day after it must
        // still be found.
        QTest::newRow("Dropbox, a computer's name with spaces and a typographic apostrophe")
            << data << "Data (DESKTOP PC 2’s conflicted copy 2026-12-13).ini"
            << "20261213";
        // A marker with no day still makes a conflict copy, only one that tells no time, so the
        // text is empty rather than "-".
        QTest::newRow("Dropbox before it named the day")
            << data << "Data (Taro's conflicted copy) (1).ini"
            << "";
        // The marker in Japanese, with or without a space inside the person's name.
        QTest::newRow("Dropbox in Japanese")
            << data << "Data (山田 太郎 の競合コピー 2026-12-13).ini"
            << "20261213";
        QTest::newRow("Dropbox in Japanese, a second copy")
            << data << "Data (山田太郎の競合コピー 2026-12-13) (2).ini"
            << "20261213";
        // The time follows the day as six digits after a space; a user's name may stand between
        // the marker and the day.
        QTest::newRow("Nextcloud") << data << "Data (conflicted copy 2026-12-13 101500).ini"
                                   << "20261213-101500";
        QTest::newRow("Nextcloud and ownCloud with the user's name")
            << data << "Data (conflicted copy taro yamada 2026-12-13 101500).ini"
            << "20261213-101500";
        QTest::newRow("ownCloud before 2.5") << data << "Data_conflict-20261213-101500.ini"
                                             << "20261213-101500";
        QTest::newRow("ownCloud 2.5 in development, with the user's name")
            << data << "Data_conflict-taro-20261213-101500.ini"
            << "20261213-101500";
        // Here all six numbers are joined by dashes, the modifier is optional, and the marker may
        // even follow the whole name with its suffix.
        QTest::newRow("Seafile") << data
                                 << "Data (SFConflict taro@example.com 2026-12-13-10-15-00).ini"
                                 << "20261213-101500";
        QTest::newRow("Seafile without the modifier")
            << data << "Data (SFConflict 2026-12-13-10-15-00).ini"
            << "20261213-101500";
        QTest::newRow("Seafile as its manual writes it")
            << data << "Data.ini (SFConflict taro@example.com 2026-12-13-10-15-00)"
            << "20261213-101500";
        // The marker is a dotted part before the suffix, with an optional number, and carries no
        // time.
        QTest::newRow("Resilio Sync") << data << "Data.Conflict.ini"
                                      << "";
        QTest::newRow("Resilio Sync, numbered") << data << "Data.Conflict2.ini"
                                                << "";
        // The stem holds a dot of its own and the suffix is upper case, as the file's is.
        QTest::newRow("a file of another name")
            << QStringLiteral("records.v2.INI") << "records.v2.sync-conflict-20261213-101500.INI"
            << "20261213-101500";
        QTest::newRow("a file without a suffix")
            << QStringLiteral("Data") << "Data (conflicted copy 2026-12-13 101500)"
            << "20261213-101500";

        // Every row from here on must give "-": names that start like the file or look like copies
        // but are none.
        QTest::newRow("the file itself") << data << "Data.ini"
                                         << "-";
        QTest::newRow("another file's copy")
            << data << "Other.sync-conflict-20261213-101500-ABCDEFG.ini"
            << "-";
        QTest::newRow("a copy of the file with another suffix")
            << data << "Data.sync-conflict-20261213-101500-ABCDEFG.txt"
            << "-";
        // A stem in another letter case is another file's name.
        QTest::newRow("another letter case")
            << data << "data (conflicted copy 2026-12-13 101500).ini"
            << "-";
        QTest::newRow("the backup") << data << "Data.ini.bak"
                                    << "-";
        QTest::newRow("the folder of versions") << data << "Data.ini.versions"
                                                << "-";
        QTest::newRow("a version of an earlier Tessaron")
            << data << "Data.ini.changed-20261213-101500"
            << "-";
        QTest::newRow("a copy the user numbered") << data << "Data (1).ini"
                                                  << "-";
        QTest::newRow("a copy the user named") << data << "Data (copy 2026-12-13).ini"
                                               << "-";
        QTest::newRow("Syncthing's file while it downloads") << data << ".syncthing.Data.ini.tmp"
                                                             << "-";
        QTest::newRow("a conflict copy's own copy")
            << data << "Data.sync-conflict-20261213-101500-ABCDEFG.ini.bak"
            << "-";
        // An impossible day (month 13, day 40) or time (hour 25, minute 61) makes the name no
        // conflict copy, not a copy without a time.
        QTest::newRow("no such day") << data << "Data.sync-conflict-20261340-101500-ABCDEFG.ini"
                                     << "-";
        QTest::newRow("no such time") << data << "Data (conflicted copy 2026-12-13 256100).ini"
                                      << "-";
        // An ID of three letters, against the seven of the first row, is not taken as one.
        QTest::newRow("a device's ID cut short")
            << data << "Data.sync-conflict-20261213-101500-ABC.ini"
            << "-";
        QTest::newRow("Dropbox's other conflicts, which set no side aside")
            << data << "Data (Case Conflict).ini"
            << "-";
        QTest::newRow("Resilio Sync's marker elsewhere") << data << "Data.ini.Conflict"
                                                         << "-";
    }

    // Compares told(conflictCopyName(name, fileOf)) with the row's text.
    void conflictCopyName_tellsTheCopysTime()
    {
        QFETCH(QString, fileOf);
        QFETCH(QString, name);
        QFETCH(QString, time);
        QCOMPARE(told(conflictCopyName(name, fileOf)), time);
    }

    // Each row gives a copy's name, the file's modified time, and the time the copy must be listed
    // at.
    void timeOfCopy_takesTheFilesTimeWhereTheNameTellsLess_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("modified");
        QTest::addColumn<QDateTime>("time");
        // The file was modified at 18:30:05 on the very day the first rows' names tell.
        const QDateTime modified(QDate(2026, 12, 13), QTime(18, 30, 5));
        // A name that tells the day and 10:15:00 is taken as it stands, whatever the file's time.
        QTest::newRow("a day and a time: the name's")
            << "Data.sync-conflict-20261213-101500-ABCDEFG.ini" << modified
            << QDateTime(QDate(2026, 12, 13), QTime(10, 15));
        // Where the name's day is the file's own day, the file's time is taken, since it also
        // tells the hour.
        QTest::newRow("the day the file was written: the file's time")
            << "Data (Taro's conflicted copy 2026-12-13).ini" << modified << modified;
        // Where the days differ, the name wins and the time falls to 00:00 of its day.
        QTest::newRow("a day the file was not written: the day's start")
            << "Data (Taro's conflicted copy 2026-12-11).ini" << modified
            << QDateTime(QDate(2026, 12, 11), QTime(0, 0));
        QTest::newRow("no time: the file's") << "Data.Conflict.ini" << modified << modified;
    }

    void timeOfCopy_takesTheFilesTimeWhereTheNameTellsLess()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, modified);
        QFETCH(QDateTime, time);
        // Every row names a conflict copy of Data.ini, so the name must parse before timeOfCopy
        // can be asked.
        const auto named = conflictCopyName(name, QStringLiteral("Data.ini"));
        QVERIFY(named);
        QCOMPARE(named->timeOfCopy(modified), time);
    }
};

// A test runner with no window.
QTEST_GUILESS_MAIN(ConflictCopyTest)
#include "tst_conflictcopy.moc"
