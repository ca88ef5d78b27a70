#pragma once

#include "format/prizetable.h"

#include <QByteArray>
#include <QList>

namespace tessaron {

// Two sets of the same records brought together, prize by prize: the window's records and another
// program's version of the file (or a sync tool's conflict copy). A prize is its name within its
// design, met as recordDifferences() meets them.
//
// A three-way merge takes the records both started from (the base): what the other side changed
// since, and the window's side did not, comes into the window's records; what both changed the
// same way stays; where both changed the same prize differently, the window's side stands and the
// prize is named in conflicts.
//     base:   剣 {"Ruby" 3, "Gem" 1, "Axe" 2}
//     other:  剣 {"Ruby" 4, "Gem" 1, "Orb" 1}          (Ruby counted, Axe removed, Orb added)
//     window: 剣 {"Ruby" 5, "Gem" 2, "Axe" 2}          (Ruby counted, Gem counted)
//     merged: 剣 {"Ruby" 5, "Gem" 2, "Orb" 1}          Ruby in conflicts; added 1, removed 1
// Free slots and the order of the slots follow the window's table: a prize that leaves it is
// removed as the user removes one (the entries after it move up), and one that comes is put after
// the last entry of its design's list, or, where the list is full (41 entries), named in
// notFitting and left out.
struct MergedPrize
{
    int design = PrizeTable::FirstDesign;
    QByteArray name;
    quint8 count = 0;

    bool operator==(const MergedPrize &other) const
    {
        return design == other.design && name == other.name && count == other.count;
    }
};

struct PrizeMerge
{
    PrizeTable table;
    // What came in from the other side: prizes added, removed and counted.
    int added = 0;
    int removed = 0;
    int counted = 0;
    // Prizes both sides changed, each its own way; the other side's count (none where it removed
    // the prize is told by the count of the base).
    QList<MergedPrize> conflicts;
    // Prizes of the other side's that found their design's list full.
    QList<MergedPrize> notFitting;

    bool broughtIn() const { return added > 0 || removed > 0 || counted > 0; }
    // Whether the merge takes away or changes what the window's records held: removed or counted.
    bool changesWindowsPrizes() const { return removed > 0 || counted > 0; }
};

// The three-way merge of other into window, both changed from base. Where window is base, the
// result is other itself; where other is base, window itself. An other that holds no prize at
// all, where base held some, is no change: a file made blank over the records (by a program that
// starts a file anew) does not take every prize away.
PrizeMerge mergeRecords(const PrizeTable &base, const PrizeTable &other, const PrizeTable &window);

// A conflict copy brought into window without knowing what both started from: the copy's prizes
// that window lacks are added; a prize both hold with other counts keeps the window's count and is
// named in conflicts; nothing is removed.
PrizeMerge mergeCopy(const PrizeTable &copy, const PrizeTable &window);

} // namespace tessaron
