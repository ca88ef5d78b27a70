// Which kept versions stay: the newest 20 of each kind, and the newest of each of the last 60 days;
// of other programs' versions, also the newest of each minute of the last day; damaged files and
// sync tools' conflict copies always.
#include "storage/keepingrule.h"

#include <QTest>

using tessaron::KeepingRule;
using tessaron::KeptVersion;
using Kind = KeptVersion::Kind;

namespace {

const QDate Today(2026, 12, 13);
const QDateTime Now(Today, QTime(23, 59, 59));

// "opened 3 10:00" : kind, days before today, time of day; "/2" after it for the second of its
// second. The path is the same text, so that a test names what goes by it.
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
    return KeptVersion {text, kind,
                        QDateTime(Today.addDays(-parts.at(1).toInt()),
                                  QTime::fromString(time.at(0), QStringLiteral("HH:mm"))),
                        time.size() > 1 ? time.at(1).toInt() : 1};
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
};

QTEST_GUILESS_MAIN(KeepingRuleTest)
#include "tst_keepingrule.moc"
