// What the kept versions tell of the gains made before the log began: the differences between
// versions one after the other, at the later one's time, and which versions tell the file's times.
#include "format/prizefileformat.h"
#include "stats/gainfigures.h"
#include "stats/versiongains.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tessaron;

namespace {

constexpr int Sword = 12; // 剣, the log's design 4

// A table of design 剣 holding the prizes given, {name, count} each.
PrizeTable swords(std::initializer_list<std::pair<const char *, int>> prizes)
{
    PrizeTable table;
    int slot = 0;
    for (const auto &[name, count] : prizes)
        table.setSlot(Sword, slot++, QByteArray(name), quint8(count));
    return table;
}

QDateTime at(int hour)
{
    return QDateTime(QDate(2026, 12, 1), QTime(hour, 0), Qt::UTC);
}

// Each entry as "hour name before>after won".
QStringList told(const QList<GainEntry> &entries)
{
    QStringList lines;
    for (const GainEntry &entry : entries) {
        lines << QStringLiteral("%1 %2 %3>%4 %5")
                     .arg(entry.when.toUTC().time().hour())
                     .arg(QString::fromLatin1(entry.name))
                     .arg(entry.countBefore)
                     .arg(entry.countAfter)
                     .arg(GainFigures::wonBy(entry));
    }
    return lines;
}

} // namespace

class VersionGainsTest : public QObject
{
    Q_OBJECT

private slots:
    void gainsBetweenVersions_areTheirDifferencesAtTheLaterTime_data();
    void gainsBetweenVersions_areTheirDifferencesAtTheLaterTime();
    void gainsFromVersions_readTheFilesOwnTimes();
};

void VersionGainsTest::gainsBetweenVersions_areTheirDifferencesAtTheLaterTime_data()
{
    QTest::addColumn<QList<DatedTable>>("versions");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("none") << QList<DatedTable>() << QStringList();
    QTest::newRow("one version tells nothing")
        << QList<DatedTable> {{at(9), swords({{"Ruby", 3}})}} << QStringList();
    QTest::newRow("the same records tell nothing")
        << QList<DatedTable> {{at(9), swords({{"Ruby", 3}})}, {at(12), swords({{"Ruby", 3}})}}
        << QStringList();
    QTest::newRow("counted, added, removed")
        << QList<DatedTable> {{at(9), swords({{"Ruby", 3}, {"Gem", 2}})},
                              {at(12), swords({{"Ruby", 5}, {"Axe", 4}})}}
        << QStringList {"12 Ruby 3>5 2", "12 Gem 2>0 -2", "12 Axe 0>4 4"};
    QTest::newRow("in the versions' order, whatever the order given")
        << QList<DatedTable> {{at(15), swords({{"Ruby", 1}})},
                              {at(9), swords({{"Ruby", 3}})},
                              {at(12), swords({{"Ruby", 5}})}}
        << QStringList {"12 Ruby 3>5 2", "15 Ruby 5>1 -4"};
    QTest::newRow("a count lowered and raised again")
        << QList<DatedTable> {{at(9), swords({{"Ruby", 3}})},
                              {at(10), swords({{"Ruby", 2}})},
                              {at(11), swords({{"Ruby", 6}})}}
        << QStringList {"10 Ruby 3>2 -1", "11 Ruby 2>6 4"};
}

void VersionGainsTest::gainsBetweenVersions_areTheirDifferencesAtTheLaterTime()
{
    QFETCH(QList<DatedTable>, versions);
    QFETCH(QStringList, entries);

    const QList<GainEntry> gains = gainsBetweenVersions(versions);
    QCOMPARE(told(gains), entries);
    for (const GainEntry &gain : gains)
        QCOMPARE(gain.design, Sword - PrizeTable::FirstDesign);
}

void VersionGainsTest::gainsFromVersions_readTheFilesOwnTimes()
{
    QTemporaryDir folder;
    const auto keep = [&folder](KeptVersion::Kind kind, int hour, const QByteArray &bytes) {
        KeptVersion version;
        version.kind = kind;
        version.time = at(hour);
        version.path
            = folder.filePath(KeptVersion::stemOf(kind, version.time) + KeptVersion::suffix());
        QFile file(version.path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(version.path));
        return version;
    };
    const auto ruby = [](int count) { return PrizeFileFormat::encode(swords({{"Ruby", count}})); };
    // Given newest first: they are read in the order of their times all the same.
    const QList<KeptVersion> versions {
        // Not a prize file: left out.
        keep(KeptVersion::Kind::Opened, 18, QByteArray("[no")),
        // Another machine's side, the user's own copy, a save cut short: no time of this file's.
        keep(KeptVersion::Kind::Damaged, 17, ruby(9)),
        keep(KeptVersion::Kind::Unfinished, 16, ruby(9)),
        keep(KeptVersion::Kind::Backup, 15, ruby(9)),
        keep(KeptVersion::Kind::ConflictCopy, 14, ruby(9)),
        keep(KeptVersion::Kind::Replaced, 13, ruby(5)),
        keep(KeptVersion::Kind::BeforeMerge, 12, ruby(4)),
        keep(KeptVersion::Kind::BeforeRestore, 11, ruby(3)),
        keep(KeptVersion::Kind::Changed, 10, ruby(2)),
        keep(KeptVersion::Kind::Opened, 9, ruby(1)),
    };
    QStringList gains;
    for (const GainEntry &gain : gainsFromVersions(versions))
        gains << QStringLiteral("%1:00 %2 to %3")
                     .arg(gain.when.toUTC().time().hour())
                     .arg(gain.countBefore)
                     .arg(gain.countAfter);
    QCOMPARE(gains, (QStringList {"10:00 1 to 2", "11:00 2 to 3", "12:00 3 to 4", "13:00 4 to 5"}));

    // Stopped before the third version: what the first two tell.
    int asked = 0;
    const QList<GainEntry> stopped = gainsFromVersions(versions, [&asked] { return ++asked > 2; });
    QCOMPARE(stopped.size(), 1);
    QCOMPARE(stopped.at(0).countAfter, 2);
}

QTEST_GUILESS_MAIN(VersionGainsTest)
#include "tst_versiongains.moc"
