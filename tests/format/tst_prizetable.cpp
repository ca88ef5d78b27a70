/*
 * Tests PrizeTable, which holds designs FirstDesign to LastDesign with SlotCount slots each, every
 * slot carrying name bytes and a count. A design's list runs to its last named slot, and
 * storeEntry, removeEntry and insertEntry shift slots within one design without touching the next
 * design's first slot, which lies right behind slot 40. Indexes outside the table throw
 * std::out_of_range and leave it unchanged. Names taken from a file's text must stay readable
 * after the text is gone. Most cases build a table with tableWith and compare all slots of Design
 * against lists extended by padded.
 */
#include "format/prizetable.h"

#include "cp932.h"

#include <QTest>

#include <stdexcept>

using tessaron::PrizeTable;

namespace {

// Design gets the edits, and Neighbour's first slot is checked afterwards to show that no edit
// spills past slot 40.
constexpr int Design = 12;
constexpr int Neighbour = 13;

// One name for every slot, 景品0 to 景品40, fills a design completely.
QStringList fullList()
{
    QStringList names;
    for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
        names << QStringLiteral("景品%1").arg(slot);
    return names;
}

// Names the first slots of the design as given ("" leaves a slot free) with counts 10, 11, 12 ...
// and puts a prize in the next design's first slot, which lies right behind slot 40 in the table.
PrizeTable tableWith(const QStringList &names)
{
    PrizeTable table;
    for (int slot = 0; slot < names.size(); ++slot) {
        table.storeEntry(Design, slot, cp932(names[slot]));
        // Counts of 10 + slot let a test trace where a slot moved: after removing entry 2 of five,
        // the counts read 10, 11, 13, 14. Gap slots named "" get a count too, and it moves along
        // with them.
        table.setCount(Design, slot, quint8(10 + slot));
    }
    table.storeEntry(Neighbour, 0, cp932(QStringLiteral("隣の景品")));
    table.setCount(Neighbour, 0, 77);
    return table;
}

// Reads all SlotCount slots, not just the list, so the free slots after the list are checked as
// well.
QStringList slotNames(const PrizeTable &table)
{
    QStringList names;
    for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
        names << table.name(Design, slot);
    return names;
}

QList<int> slotCounts(const PrizeTable &table)
{
    QList<int> counts;
    for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
        counts << table.count(Design, slot);
    return counts;
}

// Pads names and counts with free slots up to slot 40.
QStringList padded(QStringList names)
{
    while (names.size() < PrizeTable::SlotCount)
        names << QString();
    return names;
}

QList<int> padded(QList<int> counts)
{
    while (counts.size() < PrizeTable::SlotCount)
        counts << 0;
    return counts;
}

// Consecutive counts, e.g. countsFrom(11, 40) gives 11 to 50, matching tableWith's counts after
// one removal.
QList<int> countsFrom(int first, int howMany)
{
    QList<int> counts;
    for (int i = 0; i < howMany; ++i)
        counts << first + i;
    return counts;
}

// Selects which PrizeTable method the out-of-range test calls.
enum class Operation { Name, Count, List, StoreEntry, RemoveEntry, InsertEntry, SetCount };

} // namespace

Q_DECLARE_METATYPE(Operation)

class PrizeTableTest : public QObject
{
    Q_OBJECT

private slots:
    void newTable_isEmpty()
    {
        const PrizeTable table;
        // Every valid design, slot by slot, including counts, not only the names.
        for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
            QVERIFY(table.list(design).isEmpty());
            for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
                QCOMPARE(table.name(design, slot), QString());
                QCOMPARE(table.count(design, slot), quint8(0));
            }
        }
    }

    void list_runsToLastNamedSlot_data()
    {
        QTest::addColumn<int>("design");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("list");

        QTest::newRow("no entries") << Design << QStringList() << QStringList();
        const QStringList five {"あ", "い", "う", "え", "お"};
        QTest::newRow("five entries") << Design << five << five;
        QTest::newRow("a gap stays an entry without a name")
            << Design << QStringList {"あ", "い", "", "え", "お"}
            << QStringList {"あ", "い", "", "え", "お"};
        QTest::newRow("free first slot")
            << Design << QStringList {"", "い"} << QStringList {"", "い"};
        // Trailing free slots end the list, while free slots before a later name stay in it as
        // nameless entries.
        QTest::newRow("free slots after the last name belong to no entry")
            << Design << QStringList {"あ", "", ""} << QStringList {"あ"};
        QStringList onlyLast = padded(QStringList());
        onlyLast[PrizeTable::LastSlot] = QStringLiteral("奥");
        // Only slot 40 is named, so the list has all 41 entries, the first 40 with empty names.
        QTest::newRow("only slot 40 named") << Design << onlyLast << onlyLast;
        QTest::newRow("full design ends after slot 40") << Design << fullList() << fullList();
        // For the last design there is no neighbour, so its full list must end exactly at the end
        // of the table.
        QTest::newRow("full last design ends at the table's end")
            << PrizeTable::LastDesign << fullList() << fullList();
    }

    void list_runsToLastNamedSlot()
    {
        QFETCH(int, design);
        QFETCH(QStringList, names);
        QFETCH(QStringList, list);

        PrizeTable table;
        // The next design holds a prize in its first slot, which must not join a full list.
        if (design < PrizeTable::LastDesign)
            table.storeEntry(design + 1, 0, cp932(QStringLiteral("隣の景品")));
        for (int slot = 0; slot < names.size(); ++slot)
            table.storeEntry(design, slot, cp932(names[slot]));

        QCOMPARE(table.list(design), list);
    }

    // A table holds a prize where any slot is named, counts alone are none.
    void holdsAPrize_whereAnySlotIsNamed()
    {
        PrizeTable table;
        QVERIFY(!table.holdsAPrize());
        // A count on a nameless slot does not make a prize.
        table.setSlot(PrizeTable::LastDesign, 0, QByteArray(), 7);
        QVERIFY(!table.holdsAPrize());
        // A name alone, even with count 0 in the very last slot of the table, makes the table hold
        // a prize.
        table.setSlot(PrizeTable::LastDesign, PrizeTable::LastSlot, "z", 0);
        QVERIFY(table.holdsAPrize());
    }

    // The first place without a name, gaps first; none in a design whose 41 places hold names.
    void firstFreeSlot_andEntriesNamed()
    {
        PrizeTable table;
        QCOMPARE(table.firstFreeSlot(8), std::optional<int>(0));
        table.storeEntry(8, 0, "a");
        table.storeEntry(8, 2, "a");
        table.storeEntry(8, PrizeTable::LastSlot, "z");
        // Slots 0, 2 and 40 are named, so the gap at slot 1 is found before the free slots after
        // slot 2.
        QCOMPARE(table.firstFreeSlot(8), std::optional<int>(1));
        QCOMPARE(table.entriesNamed(8, "a"), 2);
        QCOMPARE(table.entriesNamed(8, "z"), 1);
        QCOMPARE(table.entriesNamed(8, "tart"), 0);
        QCOMPARE(table.entriesNamed(9, "a"), 0);
        // Free slots have empty names, yet asking for the empty name counts none of them.
        QCOMPARE(table.entriesNamed(8, ""), 0);
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
            table.storeEntry(8, slot, "full");
        QCOMPARE(table.firstFreeSlot(8), std::nullopt);
    }

    void storeEntry_setsNameAndCountOne_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("list");

        QTest::newRow("next free slot") << QStringList {"あ", "い"} << 2 << QStringLiteral("う")
                                        << QStringList {"あ", "い", "う"};
        QTest::newRow("over a named slot")
            << QStringList {"あ", "い"} << 1 << QStringLiteral("新") << QStringList {"あ", "新"};
        // An empty name stored past the list's end leaves the list as it was.
        QTest::newRow("empty name after the list adds no entry")
            << QStringList {"あ", "い"} << 2 << QString() << QStringList {"あ", "い"};
        QTest::newRow("empty name inside the list leaves a gap")
            << QStringList {"あ", "い"} << 0 << QString() << QStringList {"", "い"};
        QTest::newRow("slot 40 of a list of 40")
            << fullList().mid(0, 40) << 40 << QStringLiteral("最後")
            << fullList().mid(0, 40) + QStringList {"最後"};
    }

    void storeEntry_setsNameAndCountOne()
    {
        QFETCH(QStringList, before);
        QFETCH(int, slot);
        QFETCH(QString, name);
        QFETCH(QStringList, list);

        PrizeTable table = tableWith(before);
        // The count is raised to 200 first, so the check below proves storeEntry resets it to 1
        // rather than leaving the old count.
        table.setCount(Design, slot, 200);
        table.storeEntry(Design, slot, cp932(name));

        QCOMPARE(table.name(Design, slot), name);
        QCOMPARE(table.count(Design, slot), quint8(1));
        QCOMPARE(table.list(Design), list);
        QCOMPARE(table.name(Neighbour, 0), QStringLiteral("隣の景品"));
        QCOMPARE(table.count(Neighbour, 0), quint8(77));
    }

    void removeEntry_movesLaterSlotsDown_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("list");

        QTest::newRow("entry 2 of five")
            << QStringList {"あ", "い", "う", "え", "お"} << 2 << padded({"あ", "い", "え", "お"})
            << padded(QList<int> {10, 11, 13, 14}) << QStringList {"あ", "い", "え", "お"};
        QTest::newRow("the only entry") << QStringList {"あ"} << 0 << padded(QStringList())
                                        << padded(QList<int>()) << QStringList();
        // Every slot moves down one, and the freed slot 40 ends with no name and count 0.
        QTest::newRow("first of a full list frees slot 40")
            << fullList() << 0 << padded(fullList().mid(1)) << padded(countsFrom(11, 40))
            << fullList().mid(1);
        QTest::newRow("entry 40 of a full list frees slot 40")
            << fullList() << 40 << padded(fullList().mid(0, 40)) << padded(countsFrom(10, 40))
            << fullList().mid(0, 40);
        QTest::newRow("name behind a gap moves down, still behind it")
            << QStringList {"あ", "い", "", "え", "お"} << 3 << padded({"あ", "い", "", "お"})
            << padded(QList<int> {10, 11, 12, 14}) << QStringList {"あ", "い", "", "お"};
        QTest::newRow("removing the gap joins the names behind it")
            << QStringList {"あ", "い", "", "え"} << 2 << padded({"あ", "い", "え"})
            << padded(QList<int> {10, 11, 13}) << QStringList {"あ", "い", "え"};
        // Only slots 0 and 40 are named; tableWith still stores "" and counts 11 to 49 in slots 1
        // to 39, and count 50 in slot 40.
        QStringList keptInLastSlot = padded({"あ"});
        keptInLastSlot[PrizeTable::LastSlot] = QStringLiteral("奥");
        QStringList movedFromLastSlot = padded(QStringList());
        movedFromLastSlot[PrizeTable::LastSlot - 1] = QStringLiteral("奥");
        // After removing entry 0, 奥 sits in slot 39 with count 50, and slot 40 is emptied rather
        // than keeping a second 奥, so the list shrinks to 40 entries.
        QTest::newRow("name kept in slot 40 behind a gap leaves no copy")
            << keptInLastSlot << 0 << movedFromLastSlot << padded(countsFrom(11, 40))
            << movedFromLastSlot.mid(0, PrizeTable::LastSlot);
    }

    void removeEntry_movesLaterSlotsDown()
    {
        QFETCH(QStringList, before);
        QFETCH(int, entry);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, list);

        PrizeTable table = tableWith(before);
        table.removeEntry(Design, entry);

        QCOMPARE(slotNames(table), names);
        QCOMPARE(slotCounts(table), counts);
        QCOMPARE(table.list(Design), list);
        QCOMPARE(table.name(Neighbour, 0), QStringLiteral("隣の景品"));
        QCOMPARE(table.count(Neighbour, 0), quint8(77));
    }

    void insertEntry_undoesRemoveEntry_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("entry");

        QTest::newRow("entry 2 of five") << QStringList {"あ", "い", "う", "え", "お"} << 2;
        QTest::newRow("the only entry") << QStringList {"あ"} << 0;
        QTest::newRow("first of a full list") << fullList() << 0;
        QTest::newRow("middle of a full list") << fullList() << 17;
        QTest::newRow("entry 40 of a full list") << fullList() << 40;
        QTest::newRow("a gap") << QStringList {"あ", "", "う"} << 1;
        QTest::newRow("the name behind a gap") << QStringList {"あ", "", "う"} << 2;
        QTest::newRow("a free slot after the list") << QStringList {"あ"} << 5;
    }

    void insertEntry_undoesRemoveEntry()
    {
        QFETCH(QStringList, before);
        QFETCH(int, entry);

        const PrizeTable original = tableWith(before);
        PrizeTable table = original;
        table.removeEntry(Design, entry);
        // Removing a free slot after the list may leave the table as it was, so only removals
        // inside the list must change it.
        QVERIFY(entry >= before.size() || table != original);
        // Putting the same name and count back at the same index must restore every slot,
        // including slot 40 of a full list, which removeEntry had freed.
        table.insertEntry(Design, entry, original.nameBytes(Design, entry),
                          original.count(Design, entry));
        QCOMPARE(slotNames(table), slotNames(original));
        QCOMPARE(slotCounts(table), slotCounts(original));
        QCOMPARE(table, original);
    }

    void insertEntry_dropsWhatSlot40Held()
    {
        PrizeTable table = tableWith(fullList());
        // Every slot from 1 up moves one place, and 景品40, with its count 50, falls off the end of
        // the design.
        table.insertEntry(Design, 1, cp932(QStringLiteral("新")), 5);
        const QStringList names = QStringList {"景品0", "新"} + fullList().mid(1, 39);
        const QList<int> counts = QList<int> {10, 5} + countsFrom(11, 39);
        QCOMPARE(slotNames(table), names);
        QCOMPARE(slotCounts(table), counts);
        QCOMPARE(table.name(Neighbour, 0), QStringLiteral("隣の景品"));
        QCOMPARE(table.count(Neighbour, 0), quint8(77));
    }

    // The names read from a file's text stay as they were however the table is copied, moved on
    // and changed, and after every other holder of the text has let it go.
    void namesOfText_outliveEveryOtherHolder()
    {
        QByteArray text = "\"\x8C\x69\x95\x69\",\"\xEE\xE0\"";
        PrizeTable copy;
        {
            // A table made with ofText, whose slots are then set from slices of the same text: the
            // four bytes inside the first quotes and the two inside the second.
            PrizeTable read = PrizeTable::ofText(text);
            read.setSlot(Design, 0, QByteArrayView(text).sliced(1, 4), 3);
            read.setSlot(Design, 1, QByteArrayView(text).sliced(8, 2), 4);
            read.storeEntry(Design, PrizeTable::LastSlot, QByteArray("last"));
            // The slot that drops what slot 40 held takes its name first.
            read.insertEntry(Design, 2, read.nameBytes(Design, PrizeTable::LastSlot), 6);
            // Trace: slots 0 and 1 hold the two slices and slot 40 holds "last"; the insert puts
            // "last" with count 6 at slot 2 and drops slot 40, then the removal of entry 0 leaves
            // the second slice in slot 0 and "last" in slot 1.
            read.removeEntry(Design, 0);
            copy = read;
        }
        // The text is overwritten and then released after the table that read it is gone, so the
        // checks below pass only if the copy's names no longer depend on that buffer.
        text.fill('?');
        text = QByteArray();
        QCOMPARE(copy.nameBytes(Design, 0), QByteArrayView("\xEE\xE0"));
        QCOMPARE(copy.nameBytes(Design, 1), QByteArrayView("last"));
        QCOMPARE(copy.count(Design, 1), quint8(6));
        QCOMPARE(copy.entryCount(Design), 2);
        QCOMPARE(copy.name(Design, 0), QStringLiteral("髙"));
    }

    void setCount_changesOnlyThatSlot()
    {
        PrizeTable table = tableWith({"あ", "い"});
        // 255 is the largest count a quint8 holds; 0 is set next to show that a named slot may
        // hold count 0.
        table.setCount(Design, 1, 255);
        QCOMPARE(table.count(Design, 1), quint8(255));
        QCOMPARE(table.count(Design, 0), quint8(10));
        QCOMPARE(table.name(Design, 1), QStringLiteral("い"));
        table.setCount(Design, 1, 0);
        QCOMPARE(table.count(Design, 1), quint8(0));
    }

    void equality_comparesNamesAndCounts()
    {
        const PrizeTable original = tableWith({"あ", "い"});
        PrizeTable renamed = original;
        QCOMPARE(renamed, original);
        renamed.storeEntry(Design, 1, cp932(QStringLiteral("う")));
        // The count is put back to its old value, so only the name differs, proving that names are
        // compared.
        renamed.setCount(Design, 1, 11);
        QVERIFY(renamed != original);
        PrizeTable recounted = original;
        // A count alone on an unnamed slot at the very end of the table also makes tables unequal.
        recounted.setCount(PrizeTable::LastDesign, PrizeTable::LastSlot, 1);
        QVERIFY(recounted != original);
    }

    void indexOutsideTable_throws_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("design");
        QTest::addColumn<int>("slot");

        // Each row puts a design or slot just outside, or far outside, the range of one method;
        // design 7 and design 40 lie on either side of the designs the other tests use.
        QTest::newRow("name of symbol design 7") << Operation::Name << 7 << 0;
        QTest::newRow("name of design 40") << Operation::Name << 40 << 0;
        QTest::newRow("name of slot -1") << Operation::Name << 8 << -1;
        QTest::newRow("count of slot 41") << Operation::Count << 39 << 41;
        QTest::newRow("list of design 0") << Operation::List << 0 << 0;
        QTest::newRow("list of design 40") << Operation::List << 40 << 0;
        QTest::newRow("store into slot 41") << Operation::StoreEntry << 12 << 41;
        QTest::newRow("store into design 7") << Operation::StoreEntry << 7 << 40;
        QTest::newRow("remove entry 41") << Operation::RemoveEntry << 12 << 41;
        QTest::newRow("remove entry -1") << Operation::RemoveEntry << 12 << -1;
        QTest::newRow("remove from design 40") << Operation::RemoveEntry << 40 << 0;
        QTest::newRow("insert entry 41") << Operation::InsertEntry << 12 << 41;
        QTest::newRow("insert into design 7") << Operation::InsertEntry << 7 << 0;
        QTest::newRow("set count of slot 41") << Operation::SetCount << 12 << 41;
        QTest::newRow("set count of design 255") << Operation::SetCount << 255 << 0;
    }

    void indexOutsideTable_throws()
    {
        QFETCH(Operation, operation);
        QFETCH(int, design);
        QFETCH(int, slot);

        // A full table, so a partial write or shift before the throw would show in the comparison
        // at the end.
        PrizeTable table = tableWith(fullList());
        const PrizeTable before = table;
        switch (operation) {
        case Operation::Name:
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.name(design, slot));
            break;
        case Operation::Count:
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.count(design, slot));
            break;
        case Operation::List:
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.list(design));
            break;
        case Operation::StoreEntry:
            QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                                     table.storeEntry(design, slot, cp932(QStringLiteral("外"))));
            break;
        case Operation::RemoveEntry:
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.removeEntry(design, slot));
            break;
        case Operation::InsertEntry:
            QVERIFY_THROWS_EXCEPTION(
                std::out_of_range, table.insertEntry(design, slot, cp932(QStringLiteral("外")), 1));
            break;
        case Operation::SetCount:
            QVERIFY_THROWS_EXCEPTION(std::out_of_range, table.setCount(design, slot, 9));
            break;
        }
        // A throwing call must leave every slot as it was.
        QCOMPARE(table, before);
    }
};

// Builds a main() with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(PrizeTableTest)
#include "tst_prizetable.moc"
