// Two sets of the same records brought together: another program's version merged three ways
// into the window's records, and a sync tool's conflict copy brought in.
#include "format/prizemerge.h"

#include "cp932.h"

#include <QTest>

using tessaron::mergeCopy;
using tessaron::MergedPrize;
using tessaron::mergeRecords;
using tessaron::PrizeMerge;
using tessaron::PrizeTable;

namespace {

// The one design every merge row works on; tableOf and listOf read and write only this design, so
// every other design stays empty in those rows.
constexpr int Design = 8;

// A design's list as "Ruby 3, Gem 1, -, 雷の剣 2": name and count per entry, "-" for a free slot.
PrizeTable tableOf(const QString &list)
{
    PrizeTable table;
    // An empty list must return here: splitting an empty string yields one empty entry, which the
    // loop would read as a nameless slot 0 with count 0.
    if (list.isEmpty())
        return table;
    const QStringList entries = list.split(QStringLiteral(", "));
    for (int slot = 0; slot < entries.size(); ++slot) {
        // A "-" leaves its slot unset but still uses up a slot number, so in "Ruby 3, -, Gem 1"
        // Gem lands in slot 2.
        if (entries[slot] == QStringLiteral("-"))
            continue;
        // The last space splits name from count, so names with spaces keep them: "外で足した景品 1" gives
        // the name before that space and count 1, and "Ruby 3" gives space 4, name "Ruby", count
        // 3.
        const int space = entries[slot].lastIndexOf(QLatin1Char(' '));
        table.setSlot(Design, slot, cp932(entries[slot].left(space)),
                      quint8(entries[slot].mid(space + 1).toInt()));
    }
    return table;
}

// Inverts tableOf for one design, walking its entryCount slots, so the expected strings in the
// data rows read the same way as the inputs.
QString listOf(const PrizeTable &table)
{
    QStringList list;
    for (int slot = 0; slot < table.entryCount(Design); ++slot) {
        // A slot counts as free by its raw name bytes being empty, not by its decoded name, and it
        // prints as "-" whatever count it holds.
        list << (table.nameBytes(Design, slot).isEmpty() ? QStringLiteral("-")
                                                         : QStringLiteral("%1 %2")
                                                               .arg(table.name(Design, slot))
                                                               .arg(table.count(Design, slot)));
    }
    return list.join(QStringLiteral(", "));
}

// Formats a merge's conflicts or notFitting list as "name count" items; an empty list gives an
// empty string, which is what rows without conflicts expect.
QString namesOf(const QList<MergedPrize> &prizes)
{
    QStringList names;
    for (const MergedPrize &prize : prizes)
        names << QStringLiteral("%1 %2")
                     .arg(tessaron::Cp932Codec::decode(prize.name))
                     .arg(prize.count);
    return names.join(QStringLiteral(", "));
}

// A design's list of 41 prizes, "P0 1" to "P40 1".
QString fullList()
{
    QStringList list;
    // Names every slot, so section(", ", 0, 39) in the rows below takes the first 40 of these and
    // leaves only the last slot free.
    for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
        list << QStringLiteral("P%1 1").arg(slot);
    return list.join(QStringLiteral(", "));
}

} // namespace

// Drives mergeRecords with a base, the other program's table and the window's table, and mergeCopy
// with a conflict copy and the window's table, checking the resulting table and the tallies of
// what came in.
class PrizeMergeTest : public QObject
{
    Q_OBJECT

private slots:
    void mergeRecords_bringsInTheOtherSidesChanges_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("merged");
        // Added, removed, counted: what came in.
        QTest::addColumn<QList<int>>("broughtIn");
        // Entries where the window's version won over a different change: named as the other side
        // has them, or as the base had them when the other side removed them.
        QTest::addColumn<QString>("conflicts");
        // The other side's entries that found no free slot in the design.
        QTest::addColumn<QString>("notFitting");

        // The window still matches the base, so the other side's table comes through whole, free
        // slot included: Ruby removed, Orb added and Gem recounted give {1, 1, 1}.
        QTest::newRow("only the other side changed: its table as it is")
            << "Ruby 3, Gem 1"
            << "Gem 2, -, Orb 1"
            << "Ruby 3, Gem 1"
            << "Gem 2, -, Orb 1" << QList<int> {1, 1, 1} << ""
            << "";
        QTest::newRow("only the window changed: the window's table")
            << "Ruby 3"
            << "Ruby 3"
            << "Ruby 4, Axe 1"
            << "Ruby 4, Axe 1" << QList<int> {0, 0, 0} << ""
            << "";
        // Only the other side's addition is tallied, since the window's Axe was already in the
        // window.
        QTest::newRow("added on both sides: both stand, the other's after the window's")
            << "Ruby 3"
            << "Ruby 3, 外で足した景品 1"
            << "Ruby 3, Axe 1"
            << "Ruby 3, Axe 1, 外で足した景品 1" << QList<int> {1, 0, 0} << ""
            << "";
        QTest::newRow("counted on the other side, added on the window's")
            << "Ruby 3, Gem 1"
            << "Ruby 5, Gem 1"
            << "Ruby 3, Gem 1, Axe 1"
            << "Ruby 5, Gem 1, Axe 1" << QList<int> {0, 0, 1} << ""
            << "";
        // Gem goes, Axe and Orb each move up one slot, and the window's own Ruby 4 is kept.
        QTest::newRow("removed on the other side: the entries after it move up")
            << "Ruby 3, Gem 1, Axe 2"
            << "Ruby 3, Axe 2"
            << "Ruby 4, Gem 1, Axe 2, Orb 1"
            << "Ruby 4, Axe 2, Orb 1" << QList<int> {0, 1, 0} << ""
            << "";
        // Ruby changed differently on both sides: the window's 4 stays and the other side's Ruby 5
        // is reported. Gem changed only on the other side, so it becomes 2 and is tallied as
        // counted.
        QTest::newRow("the same prize counted both ways: the window's count stands")
            << "Ruby 3, Gem 1"
            << "Ruby 5, Gem 2"
            << "Ruby 4, Gem 1"
            << "Ruby 4, Gem 2" << QList<int> {0, 0, 1} << "Ruby 5"
            << "";
        // The window already holds the other side's change, so there is nothing to tally and no
        // conflict.
        QTest::newRow("the same prize counted alike on both sides")
            << "Ruby 3, Gem 1"
            << "Ruby 5, Gem 1"
            << "Ruby 5, Gem 1, Axe 1"
            << "Ruby 5, Gem 1, Axe 1" << QList<int> {0, 0, 0} << ""
            << "";
        // The window's edit keeps the entry; the conflict names Ruby 3 as the base had it, because
        // the other side has no Ruby left.
        QTest::newRow("removed on the other side, counted on the window's: it stays")
            << "Ruby 3, Gem 1"
            << "Gem 1"
            << "Ruby 4, Gem 1"
            << "Ruby 4, Gem 1" << QList<int> {0, 0, 0} << "Ruby 3"
            << "";
        QTest::newRow("counted on the other side, removed on the window's: it stays out")
            << "Ruby 3, Gem 1"
            << "Ruby 6, Gem 1"
            << "Gem 1"
            << "Gem 1" << QList<int> {0, 0, 0} << "Ruby 6"
            << "";
        // A removal both sides made is not tallied; only Orb counts as added.
        QTest::newRow("removed on both sides") << "Ruby 3, Gem 1"
                                               << "Gem 1, Orb 1"
                                               << "Gem 1"
                                               << "Gem 1, Orb 1" << QList<int> {1, 0, 0} << ""
                                               << "";
        QTest::newRow("added alike on both sides: once")
            << "Ruby 3"
            << "Ruby 3, Axe 1"
            << "Ruby 3, Axe 1, Gem 1"
            << "Ruby 3, Axe 1, Gem 1" << QList<int> {0, 0, 0} << ""
            << "";
        // The same new name with a different count is matched, not added twice; the window's Axe 1
        // stands and the other's Axe 4 is reported.
        QTest::newRow("added on both sides with other counts: the window's")
            << "Ruby 3"
            << "Ruby 3, Axe 4"
            << "Ruby 3, Axe 1, Gem 1"
            << "Ruby 3, Axe 1, Gem 1" << QList<int> {0, 0, 0} << "Axe 4"
            << "";
        // Two base entries share a name. The merge removes the window's entry that matches the
        // base entry the other side dropped (Ruby 1), not the first Ruby in the window.
        QTest::newRow("a name held twice: the one the other side removed goes")
            << "Ruby 3, Ruby 1, Gem 1"
            << "Ruby 3, Gem 1"
            << "Ruby 3, Ruby 1, Gem 2"
            << "Ruby 3, Gem 2" << QList<int> {0, 1, 0} << ""
            << "";
        // The window's free slots 1 and 3 stay put, and the other side's new Orb goes after the
        // window's last entry, in slot 5.
        QTest::newRow("the window's free slots stay where they are")
            << "Ruby 3, -, Gem 1"
            << "Ruby 3, -, Gem 2, Orb 1"
            << "Ruby 3, -, Gem 1, -, Axe 1"
            << "Ruby 3, -, Gem 2, -, Axe 1, Orb 1" << QList<int> {1, 0, 1} << ""
            << "";
        // Base and other hold P0 to P39. The window filled slot 40 with P40, so the other side's
        // Orb 2 has nowhere to go: it lands in notFitting and nothing is tallied.
        QTest::newRow("a full design: the other side's prize does not fit")
            << fullList().section(QStringLiteral(", "), 0, 39)
            << fullList().section(QStringLiteral(", "), 0, 39) + QStringLiteral(", Orb 2")
            << fullList() << fullList() << QList<int> {0, 0, 0} << ""
            << "Orb 2";
        // The other side's removal of P0 frees one slot: P1 to P40 move up and Orb 2 takes slot
        // 40, giving one addition and one removal.
        QTest::newRow("a full design with a prize removed by the other side: room for one")
            << fullList().section(QStringLiteral(", "), 0, 39)
            << fullList().section(QStringLiteral(", "), 1, 39) + QStringLiteral(", Orb 2")
            << fullList()
            << fullList().section(QStringLiteral(", "), 1, 40) + QStringLiteral(", Orb 2")
            << QList<int> {1, 1, 0} << ""
            << "";
        // An empty table from the other side is not read as removing every base entry; the
        // window's records come through unchanged with zero tallies.
        QTest::newRow("a blank file from the other side: no change of the records")
            << "Ruby 3, Gem 1"
            << ""
            << "Ruby 3, Gem 1, Axe 1"
            << "Ruby 3, Gem 1, Axe 1" << QList<int> {0, 0, 0} << ""
            << "";
        QTest::newRow("a blank file over records the window left as they were")
            << "Ruby 3"
            << ""
            << "Ruby 3"
            << "Ruby 3" << QList<int> {0, 0, 0} << ""
            << "";
    }

    void mergeRecords_bringsInTheOtherSidesChanges()
    {
        QFETCH(QString, base);
        QFETCH(QString, other);
        QFETCH(QString, window);
        QFETCH(QString, merged);
        QFETCH(QList<int>, broughtIn);
        QFETCH(QString, conflicts);
        QFETCH(QString, notFitting);

        const PrizeMerge merge = mergeRecords(tableOf(base), tableOf(other), tableOf(window));
        QCOMPARE(listOf(merge.table), merged);
        // Tallies are compared in the same order as the broughtIn column: added, removed, counted.
        QCOMPARE((QList<int> {merge.added, merge.removed, merge.counted}), broughtIn);
        QCOMPARE(namesOf(merge.conflicts), conflicts);
        QCOMPARE(namesOf(merge.notFitting), notFitting);
    }

    // Merged designs leave the others as the window has them.
    void mergeRecords_touchesOnlyTheDesignsThatDiffer()
    {
        PrizeTable base = tableOf(QStringLiteral("Ruby 3"));
        // Design 20 holds a prize in every table, so only the other side's change to it sets that
        // design apart.
        base.setSlot(20, 0, "Gem", 2);
        PrizeTable other = base;
        other.setCount(20, 0, 7);
        PrizeTable window = base;
        window.setSlot(Design, 1, "Axe", 1);
        // Design 39, slot 40, changed only in the window, must come through as the window has it.
        window.setSlot(39, 40, "Orb", 9);

        PrizeTable expected = window;
        // The expected table is the window's with only the other side's count in design 20
        // applied, so designs 8 and 39 show that designs the other side left alone are not
        // rewritten.
        expected.setCount(20, 0, 7);
        QCOMPARE(mergeRecords(base, other, window).table, expected);
    }

    // A conflict copy has no base: entries the window lacks are added after the window's entries,
    // the window's own entries are never removed, and differing counts keep the window's while
    // reporting the copy's.
    void mergeCopy_addsWhatTheWindowLacks_data()
    {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("conflicts");
        QTest::addColumn<QString>("notFitting");

        QTest::newRow("the copy's own prizes come after the window's")
            << "Ruby 3, 外で足した景品 1, Orb 2"
            << "Ruby 3, Axe 1"
            << "Ruby 3, Axe 1, 外で足した景品 1, Orb 2" << 2 << ""
            << "";
        QTest::newRow("nothing the copy lacks is removed") << "Ruby 3"
                                                           << "Ruby 3, Axe 1"
                                                           << "Ruby 3, Axe 1" << 0 << ""
                                                           << "";
        QTest::newRow("other counts keep the window's and are named")
            << "Ruby 5, Gem 1"
            << "Ruby 3, Gem 1"
            << "Ruby 3, Gem 1" << 0 << "Ruby 5"
            << "";
        // The window has all 41 slots named, so the copy's Orb 1 is reported as not fitting.
        QTest::newRow("a full design") << "Orb 1" << fullList() << fullList() << 0 << ""
                                       << "Orb 1";
    }

    void mergeCopy_addsWhatTheWindowLacks()
    {
        QFETCH(QString, copy);
        QFETCH(QString, window);
        QFETCH(QString, merged);
        QFETCH(int, added);
        QFETCH(QString, conflicts);
        QFETCH(QString, notFitting);

        const PrizeMerge merge = mergeCopy(tableOf(copy), tableOf(window));
        QCOMPARE(listOf(merge.table), merged);
        QCOMPARE(merge.added, added);
        // A copy merge only adds, so in every row removals and recounts must sum to zero.
        QCOMPARE(merge.removed + merge.counted, 0);
        QCOMPARE(namesOf(merge.conflicts), conflicts);
        QCOMPARE(namesOf(merge.notFitting), notFitting);
    }
};

// Builds a main() that creates no application object; this test needs none.
QTEST_APPLESS_MAIN(PrizeMergeTest)
#include "tst_prizemerge.moc"
