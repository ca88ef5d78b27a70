// Which kept versions stay: the newest 20 of each kind, and the newest of each of the last 60 days;
// of other programs' versions, also the newest of each minute of the last day; damaged files and
// sync tools' conflict copies always. Of those, where they take more than 20 typical versions or
// 64 MiB, the oldest go, but never the newest of a kind, a damaged file, a conflict copy or one
// held.
#include "storage/keepingrule.h"

#include <QTest>

using tessaron::KeepingRule;
using tessaron::KeptVersion;
using Kind = KeptVersion::Kind;

namespace {

const QDate Today(2026, 12, 13);
const QDateTime Now(Today, QTime(23, 59, 59));

constexpr qint64 MiB = 1024 * 1024;

// "opened 3 10:00" : kind, days before today, time of day; "/2" after it for the second of its
// second; then maybe the file's size, in bytes or with K or M for KiB or MiB, and "@7" after it
// for the file it is a name of. The path is the same text, so that a test names what goes by it.
KeptVersion version(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(' '));
    const QString name = parts.at(0);
    Kind kind = Kind::Opened;
    for (const Kind each :
         {Kind::Opened, Kind::Changed, Kind::Damaged, Kind::BeforeRestore, Kind::BeforeMerge,
          Kind::Unfinished, Kind::Replaced, Kind::ConflictCopy}) {
        if (KeptVersion::nameOf(each) == name)
            kind = each;
    }
    const QStringList time = parts.at(2).split(QLatin1Char('/'));
    KeptVersion version {text, kind,
                         QDateTime(Today.addDays(-parts.at(1).toInt()),
                                   QTime::fromString(time.at(0), QStringLiteral("HH:mm"))),
                         time.size() > 1 ? time.at(1).toInt() : 1};
    if (parts.size() > 3) {
        const QStringList file = parts.at(3).split(QLatin1Char('@'));
        QString size = file.at(0);
        qint64 unit = 1;
        if (size.endsWith(QLatin1Char('K')))
            unit = 1024;
        else if (size.endsWith(QLatin1Char('M')))
            unit = MiB;
        if (unit > 1)
            size.chop(1);
        version.size = size.toLongLong() * unit;
        version.inode = file.size() > 1 ? file.at(1).toULongLong() : 0;
    }
    return version;
}

// The versions, each of a file of size ("40M").
QStringList sized(const QStringList &versions, const QString &size)
{
    QStringList sizedVersions;
    for (const QString &each : versions)
        sizedVersions << each + u' ' + size;
    return sizedVersions;
}

// count versions of kind on day daysBefore, one every minutes minutes from start.
QStringList every(int minutes, const QTime &start, const QString &kind, int daysBefore, int count)
{
    QStringList versions;
    for (int each = 0; each < count; ++each) {
        versions << QStringLiteral("%1 %2 %3")
                        .arg(kind)
                        .arg(daysBefore)
                        .arg(start.addSecs(each * minutes * 60).toString(QStringLiteral("HH:mm")));
    }
    return versions;
}

// count versions of kind on day daysBefore, one a minute from 10:00.
QStringList minutely(const QString &kind, int daysBefore, int count)
{
    return every(1, QTime(10, 0), kind, daysBefore, count);
}

// count versions of kind on day daysBefore, one an hour from 00:00.
QStringList hourly(const QString &kind, int daysBefore, int count)
{
    return every(60, QTime(0, 0), kind, daysBefore, count);
}

} // namespace

class KeepingRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void lettingGo_data()
    {
        QTest::addColumn<QStringList>("versions");
        QTest::addColumn<QStringList>("lettingGo");

        QTest::newRow("twenty of one kind: all stay") << hourly("opened", 0, 20) << QStringList();
        QTest::newRow("the twenty-first of a day: the oldest goes")
            << hourly("opened", 0, 21) << QStringList {"opened 0 00:00"};
        QTest::newRow("kinds are counted apart")
            << hourly("opened", 0, 15) + hourly("changed", 0, 15) + hourly("before-restore", 0, 15)
            << QStringList();
        QTest::newRow("beyond the newest twenty, the newest of each day stays")
            << hourly("opened", 0, 20) + hourly("opened", 1, 3)
            << QStringList {"opened 1 00:00", "opened 1 01:00"};
        QStringList sixtyDays = hourly("opened", 0, 20);
        QStringList beyondSixty;
        for (int day = 1; day <= 70; ++day) {
            sixtyDays << QStringLiteral("opened %1 12:00").arg(day);
            if (day >= 60)
                beyondSixty << QStringLiteral("opened %1 12:00").arg(day);
        }
        QTest::newRow("one a day for today and the 59 days before") << sixtyDays << beyondSixty;
        QTest::newRow("old, but among the newest twenty of its kind: stays")
            << QStringList {"changed 400 09:00", "changed 200 09:00", "opened 0 09:00"}
            << QStringList();
        QTest::newRow("damaged files always stay") << hourly("damaged", 100, 24) << QStringList();
        QTest::newRow("conflict copies always stay")
            << hourly("conflict", 100, 24) + minutely("conflict", 0, 30) << QStringList();
        QTest::newRow("of one second, the first goes first") << QStringList {"opened 0 10:00"} +
                [] {
                    QStringList same;
                    for (int number = 2; number <= 21; ++number)
                        same << QStringLiteral("opened 5 10:00/%1").arg(number);
                    return same;
                }() << QStringList {"opened 5 10:00/2"};
        QTest::newRow("another program's, within the last day: one a minute stays")
            << minutely("changed", 0, 30) << QStringList();
        QTest::newRow("another program's, older than a day: one a day")
            << minutely("changed", 2, 30) << minutely("changed", 2, 10);
        QTest::newRow("one a minute is for another program's only")
            << minutely("opened", 0, 30) << minutely("opened", 0, 10);
        QTest::newRow("another program's burst within one minute: beyond twenty, they go")
            << QStringList {"changed 0 10:05"} +
                [] {
                    QStringList same;
                    for (int number = 2; number <= 25; ++number)
                        same << QStringLiteral("changed 0 10:05/%1").arg(number);
                    return same;
                }()
            << QStringList {"changed 0 10:05", "changed 0 10:05/2", "changed 0 10:05/3",
                            "changed 0 10:05/4", "changed 0 10:05/5"};
        QTest::newRow("a clock set ahead: the newest stay all the same")
            << hourly("opened", -3, 22) << QStringList {"opened -3 00:00", "opened -3 01:00"};

        // The bound in bytes.
        QTest::newRow("a player's folder of small versions: as by count alone")
            << sized(sixtyDays, "50K") << sized(beyondSixty, "50K");
        QTest::newRow("large versions beyond the bound: the oldest go down to 20 of them")
            << sized(hourly("opened", 0, 20) + hourly("changed", 1, 20), "40M")
            << sized(hourly("changed", 1, 19) + QStringList {"opened 0 00:00"}, "40M");
        QTest::newRow("exactly at the bound: all stay")
            << sized(hourly("opened", 0, 20), "40M") << QStringList();
        QTest::newRow("a byte beyond the bound: the oldest goes")
            << sized(hourly("opened", 1, 19), "40M")
                + QStringList {QStringLiteral("opened 0 10:00 %1").arg(40 * MiB + 1)}
            << QStringList {"opened 1 00:00 40M"};
        QStringList sixtyFourDays = sized(hourly("opened", 0, 20), "1M");
        QStringList beyondSixtyFour;
        for (int day = 1; day <= 70; ++day) {
            sixtyFourDays << QStringLiteral("opened %1 12:00 1M").arg(day);
            if (day > 44)
                beyondSixtyFour << QStringLiteral("opened %1 12:00 1M").arg(day);
        }
        QTest::newRow("small versions beyond 64 MiB: the oldest go down to it")
            << sixtyFourDays << beyondSixtyFour;
        QTest::newRow("exactly 64 MiB of small versions: all stay")
            << sixtyFourDays.mid(0, 64) << QStringList();
        QTest::newRow("the newest of a kind stays, alone beyond the bound")
            << sized(hourly("opened", 1, 20), "1M") + QStringList {"changed 0 10:00 82M"}
            << sized(hourly("opened", 1, 19), "1M");
        QTest::newRow("damaged files and conflict copies stay beyond the bound") << sized(
            hourly("damaged", 100, 24) + hourly("conflict", 50, 24) + hourly("opened", 0, 3),
            "40M") << QStringList {"opened 0 00:00 40M", "opened 0 01:00 40M"};
        QTest::newRow("names of one file count its bytes once")
            << sized(hourly("opened", 0, 19), "40M")
                + QStringList {"opened 0 19:00 40M@7", "before-restore 0 20:00 40M@7"}
            << QStringList();
        QTest::newRow("a name of a file that a newer name leads to frees nothing as it goes")
            << QStringList {"opened 0 00:00 40M@7"}
                + sized(every(60, QTime(1, 0), "opened", 0, 19), "40M")
                + QStringList {"before-restore 0 20:00 40M@7", "before-restore 0 21:00 40M"}
            << QStringList {"opened 0 00:00 40M@7", "opened 0 01:00 40M"};
    }

    void lettingGo()
    {
        QFETCH(QStringList, versions);
        QFETCH(QStringList, lettingGo);
        QList<KeptVersion> kept;
        for (const QString &text : versions)
            kept << version(text);
        QStringList gone;
        for (const KeptVersion &each : KeepingRule::lettingGo(kept, Now))
            gone << each.path;
        gone.sort();
        lettingGo.sort();
        QCOMPARE(gone, lettingGo);
    }

    // Versions the caller holds (the only holders of a prize) stay, and others go in their place.
    void lettingGo_heldStayAndCountTowardTheBound()
    {
        QList<KeptVersion> kept;
        for (const QString &text : sized(hourly("changed", 1, 20) + hourly("opened", 0, 20), "40M"))
            kept << version(text);
        QStringList gone;
        for (const KeptVersion &each : KeepingRule::lettingGo(kept, Now, {"changed 1 00:00 40M"}))
            gone << each.path;
        gone.sort();
        QStringList expected = sized(every(60, QTime(1, 0), "changed", 1, 18)
                                         + QStringList {"opened 0 00:00", "opened 0 01:00"},
                                     "40M");
        expected.sort();
        QCOMPARE(gone, expected);
    }
};

QTEST_GUILESS_MAIN(KeepingRuleTest)
#include "tst_keepingrule.moc"
