#pragma once

#include "format/prizetable.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace tessaron {

// How today's prize table differs from a kept version of it, prize by prize. A prize is its name
// within its design, wherever its slot: a design's list that only moved up after a removal holds
// the same prizes. A name that a design holds more than once is as many prizes, met in turn, and
// those with the same count meet first; free slots are no prizes.
//     version: 剣 {"Ruby" 3, "Gem" 1}     today: 剣 {"Ruby" 5, "Axe" 1}
//     -> Removed "Gem" (then 1), Counted "Ruby" (then 3, now 5), Added "Axe" (now 1)
struct RecordDifference
{
    enum class Kind {
        // Today holds the prize and the version does not: added since.
        Added,
        // The version holds the prize and today does not: removed since.
        Removed,
        // Both hold it, with other counts.
        Counted,
    };

    Kind kind = Kind::Added;
    int design = PrizeTable::FirstDesign;
    // The name's bytes in the prize file.
    QByteArray name;
    // The count in the version, none for a prize added since.
    std::optional<quint8> then;
    // The count today, none for a prize removed since.
    std::optional<quint8> now;
    // Today's slot of the prize; none for a prize removed since.
    std::optional<int> slot;

    bool operator==(const RecordDifference &other) const;

    // Whether bringing it in changes today's records: a prize removed since comes back, a count
    // takes the version's number. A prize added since has nothing to bring in.
    bool canBringIn() const { return kind != Kind::Added; }
};

// The differences, design by design: for each, the prizes of the version in its order (removed or
// counted since), then those added since in today's order. Equal tables give none.
QList<RecordDifference> recordDifferences(const PrizeTable &version, const PrizeTable &today);
// Those of one design alone, as recordDifferences() gives them.
QList<RecordDifference> recordDifferences(const PrizeTable &version, const PrizeTable &today,
                                          int design);

// How the prizes of a design meet, as recordDifferences() meets them: for each slot of version's
// design up to its last entry, the slot of today's that holds the same prize; none for a prize
// today lacks, and for a free slot.
QList<std::optional<int>> pairPrizes(const PrizeTable &version, const PrizeTable &today,
                                     int design);

// How many differences there are of each kind, for a line such as "追加 3・削除 1・獲得数 2".
struct DifferenceCount
{
    int added = 0;
    int removed = 0;
    int counted = 0;

    DifferenceCount() = default;
    explicit DifferenceCount(const QList<RecordDifference> &differences);
    // Those of recordDifferences(version, today), counted without holding a copy of any name.
    DifferenceCount(const PrizeTable &version, const PrizeTable &today);
    bool isEmpty() const { return added == 0 && removed == 0 && counted == 0; }
    DifferenceCount &operator+=(const DifferenceCount &other);
    DifferenceCount &operator-=(const DifferenceCount &other);
    bool operator==(const DifferenceCount &other) const;
    bool operator!=(const DifferenceCount &other) const { return !(*this == other); }

private:
    void add(RecordDifference::Kind kind);
};

// Today's table with chosen differences brought in from the version: a prize removed since is
// added after the last entry of its design's list, with the version's count, and a count takes
// the version's number. Differences that no longer match today's table (a prize not at its slot
// any more) change nothing, nor do prizes added since. A prize that finds its design's list full
// (41 entries) is not added: it is given back in notFitting.
struct BroughtIn
{
    PrizeTable table;
    QList<RecordDifference> notFitting;
};
BroughtIn bringIn(const PrizeTable &today, const QList<RecordDifference> &chosen);

} // namespace tessaron
