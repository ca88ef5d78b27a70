#pragma once

#include "storage/keptversion.h"

#include <QDateTime>
#include <QList>

namespace tessaron {

// Which kept versions stay in the folder of versions. Of each kind on its own:
// - the newest NewestOfEachKind versions, whatever their age;
// - the newest version of each day for DaysOfOneADay days: today and the days before it, by the
//   time in its name.
// - of other programs' versions (Changed), which come in bursts when a program or a sync tool
//   writes the file again and again, also the newest of each minute of the last day.
// Damaged files always stay: they hold the user's bytes, which no table holds; so do sync tools'
// conflict copies, each the only record of what one machine did.
// Everything else the folder lets go. With a version of one kind kept every hour for 70 days,
// 20 + 59 stay: the 20 newest (all of today's hours), and the newest of each of the 59 days before.
// (VersionShelf keeps, besides, every version of another program's that holds a prize no other
// file holds.)
struct KeepingRule
{
    static constexpr int NewestOfEachKind = 20;
    static constexpr int DaysOfOneADay = 60;
    static constexpr int HoursOfOneAMinute = 24;

    // The versions that the rule lets go, of the given ones, at now.
    static QList<KeptVersion> lettingGo(QList<KeptVersion> versions, const QDateTime &now);
};

} // namespace tessaron
