/*
 * Decides which kept versions the folder lets go. lettingGo() sorts them newest first and keeps,
 * for each kind, the newest ones, one a day, and for Changed one a minute. beyondTheBound() then
 * drops the oldest of those left, skipping the ones that must stay, until their distinct files fit
 * a byte bound drawn from their median size.
 */
#include "storage/keepingrule.h"

#include <QHash>

#include <algorithm>

namespace tessaron {

namespace {

// The file a version's name leads to: one for names linked to it, where the listing told.
std::pair<quint64, QString> fileOf(const KeptVersion &version)
{
    // A known inode stands for the file behind every linked name; without one, each path counts as
    // a file of its own.
    if (version.inode != 0)
        return {version.inode, {}};
    return {0, version.path};
}

// Of the versions that stay by count and time, newest first, the oldest that go for the bound in
// bytes; none of mustStay.
QList<KeptVersion> beyondTheBound(const QList<KeptVersion> &staying, const QSet<QString> &mustStay)
{
    QHash<std::pair<quint64, QString>, int> namesOfFile;
    QList<qint64> sizes;
    qint64 total = 0;
    for (const KeptVersion &version : staying) {
        sizes << version.size;
        // Counts the names of each file; only a file's first name adds its size, so linked names
        // add nothing to total.
        if (namesOfFile[fileOf(version)]++ == 0)
            total += version.size;
    }
    if (total <= KeepingRule::LeastBound)
        return {};
    // nth_element only partly reorders sizes, putting the median in place; with an even count it
    // takes the upper middle one, so sizes 1, 2, 3, 4 give 3.
    const auto median = sizes.begin() + sizes.size() / 2;
    std::nth_element(sizes.begin(), median, sizes.end());
    const qint64 bound
        = std::max(KeepingRule::TypicalVersionsInBound * *median, KeepingRule::LeastBound);
    QList<KeptVersion> going;
    // Walks from the oldest, since staying is newest first. total drops only when a file's last
    // name goes, so both linked names of one 50 MiB file must go before 50 MiB is freed.
    for (auto version = staying.crbegin(); version != staying.crend() && total > bound; ++version) {
        if (mustStay.contains(version->path))
            continue;
        going << *version;
        if (--namesOfFile[fileOf(*version)] == 0)
            total -= version->size;
    }
    return going;
}

} // namespace

QList<KeptVersion> KeepingRule::lettingGo(QList<KeptVersion> versions, const QDateTime &now,
                                          const QSet<QString> &held)
{
    std::sort(versions.begin(), versions.end(), KeptVersion::isNewer);
    // With 60 days this is today minus 59, so today counts as one of the 60.
    const QDate firstDayKept = now.date().addDays(-(DaysOfOneADay - 1));
    const QDateTime firstMinuteKept = now.addSecs(-HoursOfOneAMinute * 3600);
    QList<KeptVersion> lettingGo;
    QList<KeptVersion> staying;
    QSet<QString> mustStay;
    // By kind, by kind and day, and by kind and minute.
    QHash<int, int> newerOfKind;
    QSet<std::pair<int, qint64>> daysSeen;
    QSet<std::pair<int, qint64>> minutesSeen;
    for (const KeptVersion &version : std::as_const(versions)) {
        const int kind = int(version.kind);
        // The number of versions of this kind seen before, all newer: 0 for the newest.
        const int newer = newerOfKind[kind]++;
        const QDate day = version.time.date();
        // Versions come newest first, so the first one seen of a kind and day is that day's
        // newest; the minute test works the same way.
        const bool newestOfItsDay = !daysSeen.contains({kind, day.toJulianDay()});
        daysSeen.insert({kind, day.toJulianDay()});
        const qint64 minute = version.time.toSecsSinceEpoch() / 60;
        const bool newestOfItsMinute = !minutesSeen.contains({kind, minute});
        minutesSeen.insert({kind, minute});
        const bool must = version.kind == KeptVersion::Kind::Damaged
            || version.kind == KeptVersion::Kind::ConflictCopy || newer == 0
            || held.contains(version.path);
        const bool stays = must || newer < NewestOfEachKind
            || (newestOfItsDay && day >= firstDayKept)
            || (version.kind == KeptVersion::Kind::Changed && newestOfItsMinute
                && version.time >= firstMinuteKept);
        if (!stays) {
            lettingGo << version;
            continue;
        }
        staying << version;
        // Only must-stay versions are shielded from the byte bound; those kept by count or by day
        // may still go.
        if (must)
            mustStay.insert(version.path);
    }
    return lettingGo + beyondTheBound(staying, mustStay);
}

} // namespace tessaron
