/*
 * Turns dated snapshots of the prize table into gain entries by diffing each snapshot against the
 * one before it. gainsFromVersions keeps only the kept versions whose kind reflects the file's own
 * counts and sorts them by time. It then reads them one by one and hands each pair of readable
 * neighbours to gainsBetweenVersions, carrying the last readable table forward in earlier.
 */
#include "stats/versiongains.h"

#include "format/recorddifferences.h"

#include <algorithm>
#include <optional>

namespace tessaron {

QList<GainEntry> gainsBetweenVersions(QList<DatedTable> versions)
{
    // Stable, so versions with equal times keep their given order when paired.
    std::stable_sort(
        versions.begin(), versions.end(),
        [](const DatedTable &one, const DatedTable &other) { return one.when < other.when; });
    QList<GainEntry> entries;
    // Starting at 1 pairs each version with its predecessor; fewer than two versions give no
    // entries.
    for (int later = 1; later < versions.size(); ++later) {
        const DatedTable &then = versions.at(later - 1);
        const DatedTable &now = versions.at(later);
        for (const RecordDifference &difference : recordDifferences(then.table, now.table)) {
            GainEntry entry;
            entry.when = now.when.toUTC();
            // Stored relative to PrizeTable::FirstDesign, so a difference at FirstDesign gives
            // design 0.
            entry.design = difference.design - PrizeTable::FirstDesign;
            entry.name = difference.name;
            // A side without a count reads 0, so an added prize of count 1 goes 0 to 1.
            entry.countBefore = difference.then.value_or(0);
            entry.countAfter = difference.now.value_or(0);
            switch (difference.kind) {
            case RecordDifference::Kind::Added:
                entry.kind = GainEntry::Kind::Added;
                break;
            case RecordDifference::Kind::Removed:
                entry.kind = GainEntry::Kind::Removed;
                break;
            case RecordDifference::Kind::Counted:
                entry.kind = GainEntry::Kind::Counted;
                break;
            }
            entries << entry;
        }
    }
    return entries;
}

namespace {

// Whether the version tells the counts of the file itself at its time.
bool tellsTheFilesTime(KeptVersion::Kind kind)
{
    switch (kind) {
    case KeptVersion::Kind::Opened:
    case KeptVersion::Kind::Changed:
    case KeptVersion::Kind::BeforeRestore:
    case KeptVersion::Kind::BeforeMerge:
    case KeptVersion::Kind::Replaced:
        return true;
    case KeptVersion::Kind::Damaged:
    case KeptVersion::Kind::Unfinished:
    case KeptVersion::Kind::Backup:
    case KeptVersion::Kind::ConflictCopy:
        return false;
    }
    return false;
}

} // namespace

QList<GainEntry> gainsFromVersions(QList<KeptVersion> versions,
                                   const std::function<bool()> &stopped)
{
    versions.removeIf([](const KeptVersion &version) { return !tellsTheFilesTime(version.kind); });
    std::stable_sort(
        versions.begin(), versions.end(),
        [](const KeptVersion &one, const KeptVersion &other) { return one.time < other.time; });
    QList<GainEntry> gains;
    std::optional<DatedTable> earlier;
    for (const KeptVersion &version : std::as_const(versions)) {
        // Checked before each read, so the gains already gathered are still returned.
        if (stopped && stopped())
            break;
        std::optional<PrizeTable> table = version.read();
        // An unreadable version is skipped without clearing earlier, so the next readable one is
        // diffed against the last readable one.
        if (!table)
            continue;
        DatedTable later {version.time, std::move(*table)};
        if (earlier)
            gains << gainsBetweenVersions({*earlier, later});
        // Only earlier and the table just read are held at once.
        earlier = std::move(later);
    }
    return gains;
}

} // namespace tessaron
