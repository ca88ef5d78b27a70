/*
 * Sorts the versions newest first, then keeps each one that is among the newest of its kind or is
 * the first of its kind seen on a recent day.
 */
#include "prizes/keepingrule.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tessaron {

QList<KeptVersion> KeepingRule::lettingGo(QList<KeptVersion> versions, const QDate &today)
{
    std::sort(versions.begin(), versions.end(), KeptVersion::isNewer);
    // Going back 59 days covers today and the 59 days before it, 60 in all.
    const QDate firstDayKept = today.addDays(-(DaysOfOneADay - 1));
    QList<KeptVersion> lettingGo;
    // By kind, and by kind and day.
    QHash<int, int> newerOfKind;
    QSet<std::pair<int, qint64>> daysSeen;
    for (const KeptVersion &version : std::as_const(versions)) {
        const int kind = int(version.kind);
        // Counts the newer versions of this kind already seen, so the 20 newest get values 0 to
        // 19.
        const int newer = newerOfKind[kind]++;
        const QDate day = version.time.date();
        // Because of the sort, the first version met for a kind and day is that day's newest.
        const bool newestOfItsDay = !daysSeen.contains({kind, day.toJulianDay()});
        daysSeen.insert({kind, day.toJulianDay()});
        const bool stays = version.kind == KeptVersion::Kind::Damaged || newer < NewestOfEachKind
            || (newestOfItsDay && day >= firstDayKept);
        if (!stays)
            lettingGo << version;
    }
    return lettingGo;
}

} // namespace tessaron
