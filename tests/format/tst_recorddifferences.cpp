// How today's records differ from a kept version, prize by prize, and the chosen differences
// brought in.
#include "format/recorddifferences.h"

#include "cp932.h"

#include <QTest>

using tessaron::BroughtIn;
using tessaron::DifferenceCount;
using tessaron::PrizeTable;
using tessaron::RecordDifference;
using Kind = RecordDifference::Kind;

namespace {

// One slot as a test writes it: design, slot, a UTF-8 name and a count.
struct Record
{
    int design;
    int slot;
    const char *name; // UTF-8; empty for a free slot
    int count;
};

// Sets each record's slot in the order given. An empty name gives empty name bytes, which listOf
// shows as a free slot while its count stays stored.
PrizeTable tableOf(std::initializer_list<Record> records)
{
    PrizeTable table;
    for (const Record &record : records) {
        table.setSlot(record.design, record.slot, cp932(QString::fromUtf8(record.name)),
                      quint8(record.count));
    }
    return table;
}

// The fields go in the order kind, design, name bytes, then, now, slot. An addition has no earlier
// count, so then is empty; now and slot come from today's table.
RecordDifference added(int design, const char *name, int now, int slot)
{
    return {Kind::Added, design, cp932(QString::fromUtf8(name)), std::nullopt, quint8(now), slot};
}

// A removed prize has no place in today's table, so only its earlier count is set; now and slot
// stay empty.
RecordDifference removed(int design, const char *name, int then)
{
    return {Kind::Removed, design,       cp932(QString::fromUtf8(name)),
            quint8(then),  std::nullopt, std::nullopt};
}

RecordDifference counted(int design, const char *name, int then, int now, int slot)
{
    // Carries both counts and the slot where today's table holds the prize. The bringIn rows show
    // that the slot is used to find the entry again.
    return {Kind::Counted, design, cp932(QString::fromUtf8(name)), quint8(then), quint8(now), slot};
}

// The table's design as "name count" in slot order, up to its last entry; "-" for a free slot.
QStringList listOf(const PrizeTable &table, int design)
{
    // Only the slots up to entryCount appear, so free slots after the last entry are left out,
    // while a free slot between entries shows as "-". A slot counts as free when its name bytes
    // are empty, whatever its count.
    QStringList list;
    for (int slot = 0; slot < table.entryCount(design); ++slot) {
        list << (table.nameBytes(design, slot).isEmpty() ? QStringLiteral("-")
                                                         : QStringLiteral("%1 %2")
                                                               .arg(table.name(design, slot))
                                                               .arg(table.count(design, slot)));
    }
    return list;
}

// Every slot of one design gets a name (p0, p1, …) and a count of 1, so no free slot is left for
// bringIn to fill.
PrizeTable fullDesign(int design)
{
    PrizeTable table;
    for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
        table.setSlot(design, slot, QByteArray("p") + QByteArray::number(slot), 1);
    return table;
}

} // namespace

namespace QTest {
// QCOMPARE prints a differing RecordDifference with this. The name is shown as hex because it
// holds code page 932 bytes, and each empty optional is shown as "-". qstrdup hands QTest a heap
// copy that QTest frees.
template <> char *toString(const RecordDifference &difference)
{
    return qstrdup(
        QStringLiteral("%1 %2 %3 then %4 now %5 slot %6")
            .arg(int(difference.kind))
            .arg(difference.design)
            .arg(QString::fromLatin1(difference.name.toHex()))
            .arg(difference.then ? QString::number(*difference.then) : QStringLiteral("-"))
            .arg(difference.now ? QString::number(*difference.now) : QStringLiteral("-"))
            .arg(difference.slot ? QString::number(*difference.slot) : QStringLiteral("-"))
            .toUtf8()
            .constData());
}
} // namespace QTest

class RecordDifferencesTest : public QObject
{
    Q_OBJECT

private slots:
    void differences_data()
    {
        QTest::addColumn<PrizeTable>("version");
        QTest::addColumn<PrizeTable>("today");
        QTest::addColumn<QList<RecordDifference>>("expected");

        const PrizeTable three
            = tableOf({{12, 0, "ルビー", 3}, {12, 1, "剣", 1}, {12, 2, "盾", 2}});
        QTest::newRow("the same records: none") << three << three << QList<RecordDifference>();
        QTest::newRow("a prize added since") << PrizeTable() << tableOf({{12, 0, "ルビー", 1}})
                                             << QList<RecordDifference> {added(12, "ルビー", 1, 0)};
        // In this row 盾 moves from slot 2 to slot 1 but keeps its name and count. Matching goes by
        // design, name and count, not by slot, so only 剣 is reported.
        QTest::newRow("a prize removed since: the list moved up is no difference")
            << three << tableOf({{12, 0, "ルビー", 3}, {12, 1, "盾", 2}})
            << QList<RecordDifference> {removed(12, "剣", 1)};
        QTest::newRow("a count changed")
            << three << tableOf({{12, 0, "ルビー", 5}, {12, 1, "剣", 1}, {12, 2, "盾", 2}})
            << QList<RecordDifference> {counted(12, "ルビー", 3, 5, 0)};
        // The version has 剣 with counts 1 and 5, and today has one 剣 with count 5. Today's entry
        // is first matched to the version entry with the same count, so the 1 is reported as
        // removed instead of as a count going from 1 to 5.
        QTest::newRow("a name twice: the one of the same count meets first")
            << tableOf({{12, 0, "剣", 1}, {12, 1, "剣", 5}}) << tableOf({{12, 0, "剣", 5}})
            << QList<RecordDifference> {removed(12, "剣", 1)};
        // Here no count matches, so entries with the same name are paired in slot order: 1 with 7
        // and 2 with 8, each keeping today's slot.
        QTest::newRow("a name twice, both counted since: met in turn")
            << tableOf({{12, 0, "剣", 1}, {12, 1, "剣", 2}})
            << tableOf({{12, 0, "剣", 7}, {12, 1, "剣", 8}})
            << QList<RecordDifference> {counted(12, "剣", 1, 7, 0), counted(12, "剣", 2, 8, 1)};
        QTest::newRow("one name in two designs is two prizes")
            << tableOf({{12, 0, "ルビー", 1}}) << tableOf({{13, 0, "ルビー", 1}})
            << QList<RecordDifference> {removed(12, "ルビー", 1), added(13, "ルビー", 1, 0)};
        // Slot 1 of the version has an empty name and a count of 4. It is not a prize, so dropping
        // it and moving 剣 up gives no difference.
        QTest::newRow("free slots are no prizes, whatever their count")
            << tableOf({{12, 0, "ルビー", 1}, {12, 1, "", 4}, {12, 2, "剣", 2}})
            << tableOf({{12, 0, "ルビー", 1}, {12, 1, "剣", 2}}) << QList<RecordDifference>();
        // Designs come out in rising order (9 before 30). Within a design, the version's entries
        // come first in their own order, as removed or counted, and then today's additions.
        QTest::newRow("design by design: the version's order, then what was added")
            << tableOf({{9, 0, "a", 1}, {9, 1, "b", 1}, {30, 0, "z", 1}})
            << tableOf({{9, 0, "c", 1}, {9, 1, "b", 2}, {30, 0, "y", 4}})
            << QList<RecordDifference> {removed(9, "a", 1), counted(9, "b", 1, 2, 1),
                                        added(9, "c", 1, 0), removed(30, "z", 1),
                                        added(30, "y", 4, 0)};
        // The two tilde characters convert to different code page 932 bytes. Because the
        // comparison is by bytes, they count as one prize removed and another added.
        QTest::newRow("a name's own bytes, not its look")
            << tableOf({{12, 0, "～", 1}}) << tableOf({{12, 0, "〜", 1}})
            << QList<RecordDifference> {removed(12, "～", 1), added(12, "〜", 1, 0)};
    }

    void differences()
    {
        QFETCH(PrizeTable, version);
        QFETCH(PrizeTable, today);
        QFETCH(QList<RecordDifference>, expected);
        QCOMPARE(tessaron::recordDifferences(version, today), expected);
    }

    // Each difference adds one to the tally of its kind, and an empty list gives a count for which
    // isEmpty holds.
    void count_givesEachKind()
    {
        const DifferenceCount count({added(9, "a", 1, 0), removed(9, "b", 1), removed(9, "c", 1),
                                     counted(9, "d", 1, 2, 1)});
        QCOMPARE(count.added, 1);
        QCOMPARE(count.removed, 2);
        QCOMPARE(count.counted, 1);
        QVERIFY(!count.isEmpty());
        QVERIFY(DifferenceCount(QList<RecordDifference>()).isEmpty());
    }

    // Each row gives today's table, the differences chosen, the list of design 12 that should
    // result, and how many of the chosen ones could not be placed.
    void bringIn_data()
    {
        QTest::addColumn<PrizeTable>("today");
        QTest::addColumn<QList<RecordDifference>>("chosen");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("notFitting");

        // Slot 1 is free between two entries. The rows below show that prizes coming back do not
        // fill it; they go after the last entry.
        const PrizeTable today = tableOf({{12, 0, "ルビー", 3}, {12, 1, "", 0}, {12, 2, "盾", 2}});
        QTest::newRow("a prize removed since comes back after the last entry, with its count")
            << today << QList<RecordDifference> {removed(12, "剣", 4)}
            << QStringList {"ルビー 3", "-", "盾 2", "剣 4"} << 0;
        // Prizes coming back are appended in the order of the chosen list (b, then a), not sorted.
        QTest::newRow("two removed since come back in their order")
            << today << QList<RecordDifference> {removed(12, "b", 1), removed(12, "a", 2)}
            << QStringList {"ルビー 3", "-", "盾 2", "b 1", "a 2"} << 0;
        // Bringing in a count puts the version's count (then = 9) back at the given slot.
        QTest::newRow("a count takes the version's number")
            << today << QList<RecordDifference> {counted(12, "盾", 9, 2, 2)}
            << QStringList {"ルビー 3", "-", "盾 9"} << 0;
        // Bringing in an addition leaves today's entry where it is, so the list does not change.
        QTest::newRow("a prize added since stays")
            << today << QList<RecordDifference> {added(12, "ルビー", 3, 0)}
            << QStringList {"ルビー 3", "-", "盾 2"} << 0;
        // The difference points at slot 0, which holds ルビー, not 盾. Nothing changes, and the
        // difference is not counted as not fitting either.
        QTest::newRow("a count whose prize is no longer at its slot changes nothing")
            << today << QList<RecordDifference> {counted(12, "盾", 9, 2, 0)}
            << QStringList {"ルビー 3", "-", "盾 2"} << 0;
        QStringList full;
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
            full << QStringLiteral("p%1 1").arg(slot);
        // With every slot taken, the removed prize cannot be placed. The table stays as it was,
        // and the one prize is returned in notFitting.
        QTest::newRow("a full list takes no more: the prize is given back")
            << fullDesign(12) << QList<RecordDifference> {removed(12, "剣", 4)} << full << 1;
    }

    void bringIn()
    {
        QFETCH(PrizeTable, today);
        QFETCH(QList<RecordDifference>, chosen);
        QFETCH(QStringList, list);
        QFETCH(int, notFitting);
        const BroughtIn brought = tessaron::bringIn(today, chosen);
        QCOMPARE(listOf(brought.table, 12), list);
        QCOMPARE(brought.notFitting.size(), notFitting);
        // Only the design brought in changes.
        for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
            if (design != 12)
                QCOMPARE(listOf(brought.table, design), listOf(today, design));
        }
    }

    // What a version lacks of today's records, brought in from today, makes the version whole
    // again; and the other way round.
    void bringingInEveryDifference_leavesOnlyWhatWasAddedSince()
    {
        // The differences are: a removed, b counted from 3 to 5, d added at slot 1, and c removed
        // in design 20. Bringing them in sets b back to 3 and appends a, restores c, and keeps d.
        // Design 9 then reads b 3, d 1, a 1, so against the version only d at slot 1 is left.
        const PrizeTable version = tableOf({{9, 0, "a", 1}, {9, 1, "b", 3}, {20, 0, "c", 2}});
        const PrizeTable today = tableOf({{9, 0, "b", 5}, {9, 1, "d", 1}});
        const auto differences = tessaron::recordDifferences(version, today);
        const BroughtIn brought = tessaron::bringIn(today, differences);
        QCOMPARE(tessaron::recordDifferences(version, brought.table),
                 (QList<RecordDifference> {added(9, "d", 1, 1)}));
    }
};

QTEST_GUILESS_MAIN(RecordDifferencesTest)
#include "tst_recorddifferences.moc"
