/*
 * Carries out the three-way merge and the conflict-copy merge of prize tables one design at a
 * time. For each design, pairPrizes() matches the base's slots to the other table's and to the
 * window's. Prizes of the base are then judged by how each side changed them, and prizes that only
 * the other side holds are checked against those that only the window holds. The outcome of a
 * design gathers in an Incoming and is written into merge.table by apply(), while the totals,
 * conflicts and notFitting gather in the PrizeMerge itself.
 */
#include "format/prizemerge.h"

#include "format/recorddifferences.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace tessaron {

namespace {

using Pairs = QList<std::optional<int>>;

// What comes into one design of the window's table.
struct Incoming
{
    // The window's slot, and the count it takes.
    QList<std::pair<int, quint8>> counts;
    // The window's slots of prizes that leave.
    QList<int> removals;
    QList<MergedPrize> additions;
};

// The slots of a table's design that no slot of the other table met.
QList<bool> unmet(const Pairs &pairs, int entries)
{
    // Every slot starts unmet, and each pair that names a slot of this table marks that slot met.
    QList<bool> unmetSlots(entries, true);
    for (const auto &slot : pairs) {
        if (slot)
            unmetSlots[*slot] = false;
    }
    return unmetSlots;
}

// Counts, then removals from the last, then additions after the design's last entry: the
// window's free slots and order stay as they are.
void apply(int design, Incoming &incoming, PrizeMerge &merge)
{
    PrizeTable &table = merge.table;
    for (const auto &[slot, count] : std::as_const(incoming.counts))
        table.setCount(design, slot, count);
    // Removing from the highest slot first keeps the lower slots in place, since removeEntry moves
    // later entries up: removing 2 and then 5 would remove what was at 6.
    std::sort(incoming.removals.begin(), incoming.removals.end(), std::greater<>());
    for (const int slot : std::as_const(incoming.removals))
        table.removeEntry(design, slot);
    // Additions come after the removals, so room freed by a removal can take one; each goes to the
    // slot after the current last entry.
    for (const MergedPrize &prize : std::as_const(incoming.additions)) {
        const int slot = table.entryCount(design);
        if (slot >= PrizeTable::SlotCount) {
            merge.notFitting << prize;
        } else {
            table.setSlot(design, slot, prize.name, prize.count);
            ++merge.added;
        }
    }
}

// The window's side of a prize base holds: what the other side did to it comes in where the
// window's side left it as it was.
void mergeBasePrize(int design, int slot, const PrizeTable &base, const PrizeTable &other,
                    std::optional<int> otherSlot, const PrizeTable &window,
                    std::optional<int> windowSlot, Incoming &incoming, PrizeMerge &merge)
{
    const quint8 was = base.count(design, slot);
    const QByteArray name = base.nameBytes(design, slot).toByteArray();
    // The other side removed the prize, so it leaves the window only where the window kept its
    // base count; a window count changed since the base makes a conflict that carries the base
    // count.
    if (!otherSlot) {
        if (!windowSlot)
            return;
        if (window.count(design, *windowSlot) == was) {
            incoming.removals << *windowSlot;
            ++merge.removed;
        } else {
            merge.conflicts << MergedPrize {design, name, was};
        }
        return;
    }
    const quint8 theirs = other.count(design, *otherSlot);
    if (theirs == was)
        return;
    if (!windowSlot) {
        merge.conflicts << MergedPrize {design, name, theirs};
        return;
    }
    const quint8 ours = window.count(design, *windowSlot);
    // With base Ruby 3 and other 4: a window still at 3 takes 4, a window already at 4 agrees, and
    // a window at 5 keeps 5 and names Ruby in conflicts.
    if (ours == was) {
        incoming.counts << std::make_pair(*windowSlot, theirs);
        ++merge.counted;
    } else if (ours != theirs) {
        merge.conflicts << MergedPrize {design, name, theirs};
    }
}

// A prize the other side added: one the window's side added too, by the same name, is the same
// prize (one with the same count first).
void mergeAddedPrize(int design, const MergedPrize &prize, const PrizeTable &window,
                     QList<int> &windowAdded, Incoming &incoming, PrizeMerge &merge)
{
    const auto sameName = [&](int slot) { return window.nameBytes(design, slot) == prize.name; };
    auto same = std::find_if(windowAdded.begin(), windowAdded.end(), [&](int slot) {
        return sameName(slot) && window.count(design, slot) == prize.count;
    });
    // An exact match is a prize both sides added alike; erasing it keeps one window prize from
    // matching two of the other's.
    if (same != windowAdded.end()) {
        windowAdded.erase(same);
        return;
    }
    same = std::find_if(windowAdded.begin(), windowAdded.end(), sameName);
    if (same != windowAdded.end()) {
        windowAdded.erase(same);
        merge.conflicts << prize;
        return;
    }
    incoming.additions << prize;
}

void mergeDesign(int design, const PrizeTable &base, const PrizeTable &other,
                 const PrizeTable &window, PrizeMerge &merge)
{
    const Pairs toOther = pairPrizes(base, other, design);
    const Pairs toWindow = pairPrizes(base, window, design);
    Incoming incoming;
    for (int slot = 0; slot < toOther.size(); ++slot) {
        // A slot with an empty name in the base is free and has no prize to merge.
        if (!base.nameBytes(design, slot).isEmpty()) {
            mergeBasePrize(design, slot, base, other, toOther[slot], window, toWindow[slot],
                           incoming, merge);
        }
    }
    QList<int> windowAdded;
    // Window slots that no base prize paired with are the window's own additions.
    const QList<bool> windowOwn = unmet(toWindow, window.entryCount(design));
    for (int slot = 0; slot < windowOwn.size(); ++slot) {
        if (windowOwn[slot] && !window.nameBytes(design, slot).isEmpty())
            windowAdded << slot;
    }
    const QList<bool> otherOwn = unmet(toOther, other.entryCount(design));
    for (int slot = 0; slot < otherOwn.size(); ++slot) {
        const QByteArrayView name = other.nameBytes(design, slot);
        if (otherOwn[slot] && !name.isEmpty()) {
            mergeAddedPrize(design, {design, name.toByteArray(), other.count(design, slot)}, window,
                            windowAdded, incoming, merge);
        }
    }
    apply(design, incoming, merge);
}

} // namespace

PrizeMerge mergeRecords(const PrizeTable &base, const PrizeTable &other, const PrizeTable &window)
{
    if (!other.holdsAPrize() && base.holdsAPrize())
        return PrizeMerge {window, 0, 0, 0, {}, {}};
    // A window untouched since the base takes the other table whole, and the totals are counted
    // from base to other by DifferenceCount.
    if (window == base) {
        const DifferenceCount differences(base, other);
        PrizeMerge merge {other, differences.added, differences.removed, differences.counted, {},
                          {}};
        return merge;
    }
    PrizeMerge merge {window, 0, 0, 0, {}, {}};
    if (other == base)
        return merge;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design)
        mergeDesign(design, base, other, window, merge);
    return merge;
}

PrizeMerge mergeCopy(const PrizeTable &copy, const PrizeTable &window)
{
    PrizeMerge merge {window, 0, 0, 0, {}, {}};
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        const Pairs toWindow = pairPrizes(copy, window, design);
        Incoming incoming;
        for (int slot = 0; slot < toWindow.size(); ++slot) {
            const QByteArrayView name = copy.nameBytes(design, slot);
            if (name.isEmpty())
                continue;
            const MergedPrize prize {design, name.toByteArray(), copy.count(design, slot)};
            // A copy prize with no window partner is added; one whose partner's count differs is
            // named with the copy's count, and the window's count stays.
            if (!toWindow[slot])
                incoming.additions << prize;
            else if (window.count(design, *toWindow[slot]) != prize.count)
                merge.conflicts << prize;
        }
        apply(design, incoming, merge);
    }
    return merge;
}

} // namespace tessaron
