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
    void readVersionTimeline_readsTheFilesOwnTimes();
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

void VersionGainsTest::readVersionTimeline_readsTheFilesOwnTimes()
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
    const QByteArray ruby3 = PrizeFileFormat::encode(swords({{"Ruby", 3}}));
    const QByteArray ruby9 = PrizeFileFormat::encode(swords({{"Ruby", 9}}));
    const QList<KeptVersion> versions {
        keep(KeptVersion::Kind::Opened, 9, ruby3),
        keep(KeptVersion::Kind::Changed, 10, ruby3),
        keep(KeptVersion::Kind::BeforeRestore, 11, ruby3),
        keep(KeptVersion::Kind::BeforeMerge, 12, ruby3),
        keep(KeptVersion::Kind::Replaced, 13, ruby3),
        // Another machine's side, the user's own copy, a save cut short: no time of this file's.
        keep(KeptVersion::Kind::ConflictCopy, 14, ruby9),
        keep(KeptVersion::Kind::Backup, 15, ruby9),
        keep(KeptVersion::Kind::Unfinished, 16, ruby9),
        keep(KeptVersion::Kind::Damaged, 17, ruby9),
        // Not a prize file: left out.
        keep(KeptVersion::Kind::Opened, 18, QByteArray("[no")),
    };
    const QList<DatedTable> timeline = readVersionTimeline(versions);
    QList<int> hours;
    for (const DatedTable &version : timeline) {
        hours << version.when.toUTC().time().hour();
        QCOMPARE(version.table.count(Sword, 0), 3);
    }
    QCOMPARE(hours, (QList<int> {9, 10, 11, 12, 13}));
}

QTEST_GUILESS_MAIN(VersionGainsTest)
#include "tst_versiongains.moc"
