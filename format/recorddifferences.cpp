/*
 * Compares two prize tables design by design, treating a prize as a name within a design rather
 * than as a slot. entriesByName groups each table's named entries by name, pairPrizes matches them
 * with two passes of meet, and walkDifferencesOf turns the matching into Removed, Counted and
 * Added reports passed to a callback. recordDifferences collects those reports with copied names,
 * while the DifferenceCount constructor over two tables only tallies their kinds. bringIn applies
 * chosen reports to a copy of today's table.
 */
#include "format/recorddifferences.h"

#include <QHash>

namespace tessaron {

namespace {

// One named slot with its count. met marks an entry that is already paired, so no entry is paired
// twice.
struct Entry
{
    int slot;
    quint8 count;
    bool met = false;
};

// The named entries of a design, by name, each name's in slot order. The names are views of the
// table's own bytes: a table of long names is not copied to compare it.
QHash<QByteArrayView, QList<Entry>> entriesByName(const PrizeTable &table, int design)
{
    QHash<QByteArrayView, QList<Entry>> entries;
    // Only slots below entryCount can hold names. Free slots inside the list fail the empty test,
    // so a gap never becomes a prize.
    const int count = table.entryCount(design);
    for (int slot = 0; slot < count; ++slot) {
        const QByteArrayView name = table.nameBytes(design, slot);
        if (!name.isEmpty())
            entries[name].append({slot, table.count(design, slot)});
    }
    return entries;
}

// Meets each entry of one with the first unmet entry of the other that matches, in slot order.
template <typename Matches>
void meet(QList<Entry> &one, QList<Entry> &other, QList<std::pair<Entry *, Entry *>> &pairs,
          Matches matches)
{
    // Skips entries paired by an earlier pass. The pointers stored in pairs point into both lists,
    // so neither list may be resized while pairs is in use.
    for (Entry &entry : one) {
        if (entry.met)
            continue;
        for (Entry &candidate : other) {
            if (!candidate.met && matches(entry, candidate)) {
                entry.met = candidate.met = true;
                pairs.append(std::make_pair(&entry, &candidate));
                break;
            }
        }
    }
}

} // namespace

QList<std::optional<int>> pairPrizes(const PrizeTable &version, const PrizeTable &today, int design)
{
    auto then = entriesByName(version, design);
    auto now = entriesByName(today, design);
    // Holds one element per version slot up to its last entry, each empty until paired. Free slots
    // and names that today lacks stay empty.
    QList<std::optional<int>> pairs(version.entryCount(design));
    // Per name: those with the same count first, then the rest in turn.
    for (auto it = then.begin(); it != then.end(); ++it) {
        // A name the version holds and today lacks is skipped here, so its slots stay empty and
        // later read as Removed.
        auto match = now.find(it.key());
        if (match == now.end())
            continue;
        QList<std::pair<Entry *, Entry *>> met;
        // Version Ruby at slots 0 (count 3) and 1 (count 5) against today Ruby at slots 4 (count
        // 5) and 6 (count 2): this pass pairs 1 with 4, and the next pass pairs 0 with 6.
        meet(*it, *match, met, [](const Entry &a, const Entry &b) { return a.count == b.count; });
        meet(*it, *match, met, [](const Entry &, const Entry &) { return true; });
        for (const auto &[versionEntry, todayEntry] : std::as_const(met))
            pairs[versionEntry->slot] = todayEntry->slot;
    }
    return pairs;
}

namespace {

// Calls found(kind, name, then, now, slot) for each difference of design, in the order of
// recordDifferences().
template <typename Found>
void walkDifferencesOf(int design, const PrizeTable &version, const PrizeTable &today, Found found)
{
    const QList<std::optional<int>> pairs = pairPrizes(version, today, design);
    using Kind = RecordDifference::Kind;
    // Marks today's slots that pairPrizes matched. Any named slot left unmarked afterwards is a
    // prize added since.
    QList<bool> todayMet(today.entryCount(design));
    for (int slot = 0; slot < pairs.size(); ++slot) {
        const QByteArrayView name = version.nameBytes(design, slot);
        if (name.isEmpty())
            continue;
        const quint8 count = version.count(design, slot);
        if (!pairs[slot]) {
            found(Kind::Removed, name, count, std::nullopt, std::nullopt);
            continue;
        }
        const int todaySlot = *pairs[slot];
        todayMet[todaySlot] = true;
        // A paired prize with an unchanged count yields nothing. A changed count is reported with
        // today's slot, which bringIn needs to find the prize again.
        if (today.count(design, todaySlot) != count)
            found(Kind::Counted, name, count, today.count(design, todaySlot), todaySlot);
    }
    // Added prizes come after all of the version's prizes, in today's slot order, which gives
    // recordDifferences its order.
    for (int slot = 0; slot < todayMet.size(); ++slot) {
        const QByteArrayView name = today.nameBytes(design, slot);
        if (!name.isEmpty() && !todayMet[slot])
            found(Kind::Added, name, std::nullopt, today.count(design, slot), slot);
    }
}

} // namespace

bool RecordDifference::operator==(const RecordDifference &other) const
{
    return kind == other.kind && design == other.design && name == other.name && then == other.then
        && now == other.now && slot == other.slot;
}

QList<RecordDifference> recordDifferences(const PrizeTable &version, const PrizeTable &today)
{
    QList<RecordDifference> differences;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design)
        differences << recordDifferences(version, today, design);
    return differences;
}

QList<RecordDifference> recordDifferences(const PrizeTable &version, const PrizeTable &today,
                                          int design)
{
    QList<RecordDifference> differences;
    walkDifferencesOf(design, version, today,
                      [&](RecordDifference::Kind kind, QByteArrayView name,
                          std::optional<quint8> then, std::optional<quint8> now,
                          std::optional<int> slot) {
                          // The name is copied because the view points into the bytes of version
                          // or today, and the result must not depend on either table staying
                          // alive.
                          differences.append({kind, design, name.toByteArray(), then, now, slot});
                      });
    return differences;
}

DifferenceCount::DifferenceCount(const QList<RecordDifference> &differences)
{
    for (const RecordDifference &difference : differences)
        add(difference.kind);
}

DifferenceCount::DifferenceCount(const PrizeTable &version, const PrizeTable &today)
{
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        // Tallies kinds straight from the walk, so no RecordDifference is built and no name is
        // copied.
        walkDifferencesOf(design, version, today,
                          [this](RecordDifference::Kind kind, QByteArrayView, std::optional<quint8>,
                                 std::optional<quint8>, std::optional<int>) { add(kind); });
    }
}

DifferenceCount &DifferenceCount::operator+=(const DifferenceCount &other)
{
    added += other.added;
    removed += other.removed;
    counted += other.counted;
    return *this;
}

DifferenceCount &DifferenceCount::operator-=(const DifferenceCount &other)
{
    added -= other.added;
    removed -= other.removed;
    counted -= other.counted;
    return *this;
}

bool DifferenceCount::operator==(const DifferenceCount &other) const
{
    return added == other.added && removed == other.removed && counted == other.counted;
}

void DifferenceCount::add(RecordDifference::Kind kind)
{
    switch (kind) {
    case RecordDifference::Kind::Added:
        ++added;
        break;
    case RecordDifference::Kind::Removed:
        ++removed;
        break;
    case RecordDifference::Kind::Counted:
        ++counted;
        break;
    }
}

BroughtIn bringIn(const PrizeTable &today, const QList<RecordDifference> &chosen)
{
    // Works on a copy of today, so the caller's table is never changed.
    BroughtIn brought {today, {}};
    PrizeTable &table = brought.table;
    for (const RecordDifference &difference : chosen) {
        const int design = difference.design;
        switch (difference.kind) {
        case RecordDifference::Kind::Removed: {
            // A removed prize goes right after the design's last entry, not back to its old slot.
            // Several prizes for one design therefore fill consecutive slots: two added to a list
            // of 3 entries land at slots 3 and 4.
            const int slot = table.entryCount(design);
            if (slot >= PrizeTable::SlotCount)
                brought.notFitting << difference;
            else
                table.setSlot(design, slot, difference.name, *difference.then);
            break;
        }
        case RecordDifference::Kind::Counted:
            // Applies the count only if today's table still holds that name at that slot.
            // Otherwise the difference changes nothing, rather than altering another prize.
            if (difference.slot && table.nameBytes(design, *difference.slot) == difference.name)
                table.setCount(design, *difference.slot, *difference.then);
            break;
        // A prize added since has no version count to restore.
        case RecordDifference::Kind::Added:
            break;
        }
    }
    return brought;
}

} // namespace tessaron
