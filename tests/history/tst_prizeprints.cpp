// The prints of a version's records count what differs from today's as recordDifferences() finds
// it, design by design: the same prizes, other counts, names held more than once, free slots
// between entries, and tables made at random.
#include "format/recorddifferences.h"
#include "history/prizeprints.h"

#include "cp932.h"

#include <QRandomGenerator>
#include <QTest>

using namespace tessaron;

namespace {

constexpr int Design = 12;

struct Entry
{
    int slot;
    const char *name; // UTF-8
    int count;
};

// Fills only Design, at the slots given, so a gap such as slots 0 and 3 stays free; each name is
// turned from UTF-8 into cp932 and each count is narrowed to quint8.
PrizeTable designOf(std::initializer_list<Entry> entries)
{
    PrizeTable table;
    for (const Entry &entry : entries)
        table.setSlot(Design, entry.slot, cp932(QString::fromUtf8(entry.name)),
                      quint8(entry.count));
    return table;
}

// One string for all three counts, so a failed QCOMPARE shows added, removed and counted at once;
// one of each reads "+1 -1 ~1".
QString countText(const DifferenceCount &count)
{
    return QStringLiteral("+%1 -%2 ~%3").arg(count.added).arg(count.removed).arg(count.counted);
}

// Every design's count from the prints, against recordDifferences() of the tables.
void compareEveryDesign(const PrizeTable &version, const PrizeTable &today)
{
    // Each table's prints are taken once and then reused for every design in the loop.
    const PrizePrints versionPrints(version);
    const PrizePrints todayPrints(today);
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        // QCOMPARE here returns only from this helper, so callers that go on afterwards must check
        // QTest::currentTestFailed().
        QCOMPARE(countText(PrizePrints::differences(versionPrints, todayPrints, design)),
                 countText(DifferenceCount(recordDifferences(version, today, design))));
    }
}

} // namespace

// Lets PrizeTable be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(tessaron::PrizeTable)

class PrizePrintsTest : public QObject
{
    Q_OBJECT

private slots:
    void differences_countAsTheTablesDo_data()
    {
        QTest::addColumn<PrizeTable>("version");
        QTest::addColumn<PrizeTable>("today");
        QTest::addColumn<QString>("counted");
        QTest::newRow("the same") << designOf({{0, "Ruby", 3}}) << designOf({{0, "Ruby", 3}})
                                  << "+0 -0 ~0";
        // Ruby moves from slot 1 to slot 0 with the same count: only Axe counts, as one removal,
        // so a move alone is no difference.
        QTest::newRow("moved up after a removal") << designOf({{0, "Axe", 1}, {1, "Ruby", 3}})
                                                  << designOf({{0, "Ruby", 3}}) << "+0 -1 ~0";
        QTest::newRow("counted, removed, added")
            << designOf({{0, "Ruby", 3}, {1, "Gem", 1}})
            << designOf({{0, "Ruby", 5}, {1, "Axe", 1}}) << "+1 -1 ~1";
        // The two counts of 3 pair up, which leaves 1 against 4 as a single changed count.
        QTest::newRow("a name twice, one count the same")
            << designOf({{0, "Ruby", 1}, {1, "Ruby", 3}})
            << designOf({{0, "Ruby", 3}, {1, "Ruby", 4}}) << "+0 -0 ~1";
        // One count of 2 pairs up; the other two entries in today's table have nothing to match,
        // so both count as added.
        QTest::newRow("a name more often today")
            << designOf({{0, "Ruby", 2}})
            << designOf({{0, "Ruby", 1}, {1, "Ruby", 2}, {2, "Ruby", 2}}) << "+2 -0 ~0";
        // Three entries against one: one pairs with a changed count and the two left over count as
        // removed.
        QTest::newRow("a name more often in the version, other counts")
            << designOf({{0, "Ruby", 7}, {1, "Ruby", 8}, {2, "Ruby", 9}})
            << designOf({{0, "Ruby", 1}}) << "+0 -2 ~1";
        // The slot numbers differ but are not compared; only names and counts are.
        QTest::newRow("free slots between entries")
            << designOf({{0, "Ruby", 3}, {3, "Gem", 1}})
            << designOf({{2, "Gem", 1}, {5, "Ruby", 4}}) << "+0 -0 ~1";
        QTest::newRow("nothing against a list")
            << PrizeTable() << designOf({{0, "あ", 1}, {1, "い", 2}}) << "+2 -0 ~0";
        // The names differ in one character, so there is no pairing: one entry is removed and one
        // is added.
        QTest::newRow("names that differ in a byte")
            << designOf({{0, "ルビー", 3}}) << designOf({{0, "ルビ一", 3}}) << "+1 -1 ~0";
    }

    void differences_countAsTheTablesDo()
    {
        QFETCH(PrizeTable, version);
        QFETCH(PrizeTable, today);
        QFETCH(QString, counted);
        QCOMPARE(
            countText(PrizePrints::differences(PrizePrints(version), PrizePrints(today), Design)),
            counted);
        compareEveryDesign(version, today);
    }

    // Tables of a few names, each held up to three times with a few counts, in every design: the
    // prints count as the tables do.
    void differences_ofRandomTables_countAsTheTablesDo()
    {
        // A fixed seed, so a failing round shows the same tables on every run.
        QRandomGenerator random(20261213);
        const QList<QByteArray> names {"Ruby", "Gem", "Axe", "Pearl"};
        const auto randomTable = [&] {
            PrizeTable table;
            for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
                // Zero to eight leading slots, each left free about one time in six, with counts
                // of 0 to 2.
                const int entries = random.bounded(9);
                for (int slot = 0; slot < entries; ++slot) {
                    if (random.bounded(6) > 0)
                        table.setSlot(design, slot, names.at(random.bounded(int(names.size()))),
                                      quint8(random.bounded(3)));
                }
            }
            return table;
        };
        for (int round = 0; round < 200; ++round) {
            compareEveryDesign(randomTable(), randomTable());
            // Stops at the first failed round, since a QCOMPARE inside compareEveryDesign does not
            // end the test.
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A design taken anew counts as prints of the whole table do.
    void retake_followsOneDesign()
    {
        PrizeTable today = designOf({{0, "Ruby", 3}, {1, "Gem", 1}});
        // The version's prints are taken before the changes; today's prints are then brought up to
        // date for Design alone.
        const PrizePrints version(today);
        PrizePrints todayPrints(today);
        today.setCount(Design, 1, 4);
        today.setSlot(Design, 2, "Axe", 1);
        todayPrints.retake(today, Design);
        // Slot 1's count goes from 1 to 4 and Axe is new in slot 2, which gives one added and one
        // counted.
        QCOMPARE(countText(PrizePrints::differences(version, todayPrints, Design)), "+1 -0 ~1");
        QCOMPARE(countText(PrizePrints::differences(version, todayPrints, Design)),
                 countText(PrizePrints::differences(version, PrizePrints(today), Design)));
    }
};

QTEST_GUILESS_MAIN(PrizePrintsTest)
#include "tst_prizeprints.moc"
