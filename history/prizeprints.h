#pragma once

#include "format/prizetable.h"
#include "format/recorddifferences.h"

#include <QList>

#include <array>

namespace tessaron {

// What a version's records need to be compared with today's, without their names' bytes: for each
// design, each named entry's count and a print of its name (128 bits of XXH3), a few dozen bytes a
// prize where the file's names may take 64 KiB each. Two names of one print are taken for the same
// name, which for names that differ happens about once in 2^64 pairs.
//
// A design's differences are counted from the prints as recordDifferences() finds them: a name
// held as often on both sides is that many prizes kept; of those, the ones whose counts match are
// met first, and the rest are counted changed; a name held more often on one side is added or
// removed that many more times.
//     version: 剣 {"Ruby" 3, "Gem" 1}     today: 剣 {"Ruby" 5, "Axe" 1}
//     -> added 1, removed 1, counted 1
class PrizePrints
{
public:
    PrizePrints() = default;
    explicit PrizePrints(const PrizeTable &table);

    // The design's entries taken anew from table.
    void retake(const PrizeTable &table, int design);

    // How the design's prizes differ between version and today.
    static DifferenceCount differences(const PrizePrints &version, const PrizePrints &today,
                                       int design);

private:
    struct Print
    {
        quint64 high = 0;
        quint64 low = 0;
        quint8 count = 0;

        bool sameName(const Print &other) const { return high == other.high && low == other.low; }
        bool operator<(const Print &other) const;
    };

    // By design, the named entries in the order of their prints, then of their counts.
    std::array<QList<Print>, PrizeTable::DesignCount> m_designs;
};

} // namespace tessaron
