/*
 * Reduces each design's named entries to 128-bit XXH3 prints of their names, each with its count,
 * and compares two such sets without the names' bytes. The constructor runs retake on every
 * design, and retake hashes each named slot and sorts that design's prints by name print and then
 * by count. differences then walks a version's and today's sorted lists for one design together in
 * a single merge, so both sides must have been taken by retake.
 */
#include "history/prizeprints.h"

#include <algorithm>
#include <tuple>

// Header-only: no library to link.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace tessaron {

// Orders by the name's print first and the count last, so that a name's entries lie together with
// the lowest count first, which the merge in differences relies on.
bool PrizePrints::Print::operator<(const Print &other) const
{
    return std::tie(high, low, count) < std::tie(other.high, other.low, other.count);
}

PrizePrints::PrizePrints(const PrizeTable &table)
{
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design)
        retake(table, design);
}

void PrizePrints::retake(const PrizeTable &table, int design)
{
    // std::array::at throws std::out_of_range for a design outside FirstDesign to LastDesign.
    QList<Print> &prints = m_designs.at(std::size_t(design - PrizeTable::FirstDesign));
    prints.clear();
    const int entries = table.entryCount(design);
    prints.reserve(entries);
    for (int slot = 0; slot < entries; ++slot) {
        const QByteArrayView name = table.nameBytes(design, slot);
        // Free slots have empty name bytes and get no print; slot numbers are not kept, only names
        // and counts.
        if (name.isEmpty())
            continue;
        const XXH128_hash_t print = XXH3_128bits(name.data(), std::size_t(name.size()));
        prints.append({print.high64, print.low64, table.count(design, slot)});
    }
    std::sort(prints.begin(), prints.end());
}

DifferenceCount PrizePrints::differences(const PrizePrints &version, const PrizePrints &today,
                                         int design)
{
    const std::size_t index = std::size_t(design - PrizeTable::FirstDesign);
    const QList<Print> &then = version.m_designs.at(index);
    const QList<Print> &now = today.m_designs.at(index);
    DifferenceCount count;
    qsizetype one = 0;
    qsizetype other = 0;
    while (one < then.size() || other < now.size()) {
        // One name at a time, on whichever side or both it comes first.
        const Print &name = other == now.size()
                || (one < then.size() && !then.at(one).sameName(now.at(other))
                    && then.at(one) < now.at(other))
            ? then.at(one)
            : now.at(other);
        // Example: then Ruby {2, 3}, now Ruby {3}: 2 meets no lower or equal count today, so only
        // thenEntries grows; 3 meets today's 3, so sameCounts is 1; kept is 1, which gives removed
        // 1 and counted 0.
        qsizetype thenEntries = 0;
        qsizetype nowEntries = 0;
        qsizetype sameCounts = 0;
        // Within a name, the counts in order: those both sides hold are met first.
        while (one < then.size() && then.at(one).sameName(name)) {
            while (other < now.size() && now.at(other).sameName(name)
                   && now.at(other).count < then.at(one).count) {
                ++other;
                ++nowEntries;
            }
            if (other < now.size() && now.at(other).sameName(name)
                && now.at(other).count == then.at(one).count) {
                ++other;
                ++nowEntries;
                ++sameCounts;
            }
            ++one;
            ++thenEntries;
        }
        while (other < now.size() && now.at(other).sameName(name)) {
            ++other;
            ++nowEntries;
        }
        // Entries beyond the shorter side are added or removed; of the paired ones, those not
        // matched by count are counted as changed.
        const qsizetype kept = std::min(thenEntries, nowEntries);
        count.removed += int(thenEntries - kept);
        count.added += int(nowEntries - kept);
        count.counted += int(kept - sameCounts);
    }
    return count;
}

} // namespace tessaron
