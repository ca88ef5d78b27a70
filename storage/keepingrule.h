#pragma once

#include "storage/keptversion.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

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
//
// The folder is bounded in bytes too: where the versions that stay take more than
// max(20 × a typical version, 64 MiB), the oldest of them go until they take no more. A typical
// version is the median size of those that stay: the folder goes by what it holds rather than by
// Data.ini just now, which another program may have emptied or filled a moment ago, and one odd
// version (a damaged file of 82 MiB, an empty one) moves it little. A file counts once however many
// names lead to it (bytes kept again as another kind are linked). The bound lets none go that must
// stay: the newest version of each kind, damaged files, conflict copies, and those the caller
// holds (VersionShelf's only holders of a prize); where these alone take more, the folder takes
// more. A player's folder, 79 versions of some tens of kilobytes, never comes near it; of 79
// versions of 40 MB the newest 20 stay (800 MB), where the count alone kept all 79 (3.2 GB).
struct KeepingRule
{
    static constexpr int NewestOfEachKind = 20;
    static constexpr int DaysOfOneADay = 60;
    static constexpr int HoursOfOneAMinute = 24;
    static constexpr int TypicalVersionsInBound = 20;
    static constexpr qint64 LeastBound = 64 * 1024 * 1024;

    // The versions that the rule lets go, of the given ones, at now; those whose paths held names
    // stay, and count toward the bound.
    static QList<KeptVersion> lettingGo(QList<KeptVersion> versions, const QDateTime &now,
                                        const QSet<QString> &held = {});
};

} // namespace tessaron
