#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

namespace tessaron {

// What the name of a sync tool's conflict copy tells. When both machines that share a folder
// changed the file before they heard of each other, the tool keeps one side at the file's name and
// puts the other beside it, under a name made of the file's stem and suffix ("Data" and ".ini" for
// "Data.ini"; a name without a dot is all stem):
//     Syncthing               Data.sync-conflict-20261213-101500-ABCDEFG.ini (the device's ID;
//                             without it before 0.14)
//     Dropbox                 Data (Taro's conflicted copy 2026-12-13).ini, with " (1)" after it
//     for
//                             another of the same day; in Japanese Data (Taro の競合コピー
//                             2026-12-13).ini
//     Nextcloud, ownCloud     Data (conflicted copy 2026-12-13 101500).ini, the user's name before
//                             the day where the server gives one ("copy taro 2026-12-13 101500")
//     ownCloud before 2.5     Data_conflict-20261213-101500.ini ("_conflict-taro-2026…" for a
//     while) Seafile                 Data (SFConflict taro@example.com 2026-12-13-10-15-00).ini,
//     and as its
//                             manual writes it, Data.ini (SFConflict taro@example.com 2026-12-…)
//     Resilio Sync            Data.Conflict.ini, Data.Conflict2.ini (no time)
// The times are those of the machine that made the copy.
struct ConflictCopyName
{
    // When the copy was made, as far as the name tells: a day and a time, a day alone (Dropbox),
    // or nothing (Resilio Sync).
    std::optional<QDate> day;
    std::optional<QTime> time;

    // The copy's time: the name's; where it tells the day alone, the file's modification time
    // when it falls on that day, else the day's start; where it tells nothing, the modification
    // time.
    QDateTime timeOfCopy(const QDateTime &modified) const;
};

// What fileName, beside the file named fileOf, tells as a conflict copy of it; none for any other
// name: another file's copy, "Data.ini.bak", "Data.ini.versions", "Data (1).ini", a time that is
// none ("Data.sync-conflict-20261340-…").
std::optional<ConflictCopyName> conflictCopyName(const QString &fileName, const QString &fileOf);

} // namespace tessaron
