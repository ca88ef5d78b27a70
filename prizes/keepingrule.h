#pragma once

#include "prizes/keptversion.h"

#include <QDate>
#include <QList>

namespace tessaron {

// Which kept versions stay in the folder of versions. Of each kind on its own:
// - the newest NewestOfEachKind versions, whatever their age;
// - the newest version of each day for DaysOfOneADay days: today and the days before it, by the
//   time in its name.
// Damaged files always stay: they hold the user's bytes, which no table holds.
// Everything else the folder lets go. With a version of one kind kept every hour for 70 days,
// 20 + 59 stay: the 20 newest (all of today's hours), and the newest of each of the 59 days before.
struct KeepingRule
{
    static constexpr int NewestOfEachKind = 20;
    static constexpr int DaysOfOneADay = 60;

    // The versions that the rule lets go, of the given ones, on the day today.
    static QList<KeptVersion> lettingGo(QList<KeptVersion> versions, const QDate &today);
};

} // namespace tessaron
