#include "storage/keepingrule.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tessaron {

QList<KeptVersion> KeepingRule::lettingGo(QList<KeptVersion> versions, const QDateTime &now)
{
    std::sort(versions.begin(), versions.end(), KeptVersion::isNewer);
    const QDate firstDayKept = now.date().addDays(-(DaysOfOneADay - 1));
    const QDateTime firstMinuteKept = now.addSecs(-HoursOfOneAMinute * 3600);
    QList<KeptVersion> lettingGo;
    // By kind, by kind and day, and by kind and minute.
    QHash<int, int> newerOfKind;
    QSet<std::pair<int, qint64>> daysSeen;
    QSet<std::pair<int, qint64>> minutesSeen;
    for (const KeptVersion &version : std::as_const(versions)) {
        const int kind = int(version.kind);
        const int newer = newerOfKind[kind]++;
        const QDate day = version.time.date();
        const bool newestOfItsDay = !daysSeen.contains({kind, day.toJulianDay()});
        daysSeen.insert({kind, day.toJulianDay()});
        const qint64 minute = version.time.toSecsSinceEpoch() / 60;
        const bool newestOfItsMinute = !minutesSeen.contains({kind, minute});
        minutesSeen.insert({kind, minute});
        const bool stays = version.kind == KeptVersion::Kind::Damaged
            || version.kind == KeptVersion::Kind::ConflictCopy || newer < NewestOfEachKind
            || (newestOfItsDay && day >= firstDayKept)
            || (version.kind == KeptVersion::Kind::Changed && newestOfItsMinute
                && version.time >= firstMinuteKept);
        if (!stays)
            lettingGo << version;
    }
    return lettingGo;
}

} // namespace tessaron
