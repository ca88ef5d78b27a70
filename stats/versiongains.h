#pragma once

#include "format/prizetable.h"
#include "gains/gainentry.h"
#include "storage/keptversion.h"

#include <QDateTime>
#include <QList>

#include <functional>

namespace tessaron {

// The records as a kept version holds them, and when it was kept.
struct DatedTable
{
    QDateTime when;
    PrizeTable table;
};

// What the kept versions tell of the gains made before the log of gains began: between two
// versions one after the other, each prize that differs is an entry at the later one's time, as
// if the change were made then (a prize added since, of count 3, won 3; one removed since took
// back its count). Nothing is made up between them, nor after the last: a change shows only where
// a version kept after it holds it.
//     09:00 剣 {"Ruby" 3}   12:00 剣 {"Ruby" 5, "Axe" 1}
//     -> at 12:00, Ruby counted 3 to 5, Axe added 0 to 1
// The entries come in the versions' order, oldest first, whatever order they are given in.
QList<GainEntry> gainsBetweenVersions(QList<DatedTable> versions);

// The gains between the versions that tell the file's own counts at their times, read one at a
// time, oldest first, so that no more than two tables are held at once (the versions of a large
// file may be many times the memory it takes): the file as a run opened it, another program's
// version, the records before a restore or a merge, a file a taken-back save would have replaced.
// A damaged file, a save cut short, a backup and a sync tool's conflict copy (another machine's
// side) tell no time of this file's and are left out, as is any that does not read. Reads no
// further once stopped() says so, and then tells what it found until then.
QList<GainEntry> gainsFromVersions(QList<KeptVersion> versions,
                                   const std::function<bool()> &stopped = {});

} // namespace tessaron
