#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessaron {

// A new file that a save which did not finish (the program killed, the machine off) left beside
// the file it was to replace.
struct Leftover
{
    QString path;
    QDateTime modified;
};

// Removes the leftovers of saves of target and of its backup, the files DurableFile names
// "<target>.tessaron-XXXXXX" and "<backup>.tessaron-XXXXXX", and nothing else: no other name is
// taken for one. Only the newest leftover of target that was written after target and reads as a
// whole prize table stays; it is returned, for the user to take back or not.
std::optional<Leftover> tidyLeftovers(const QString &target, const QString &backup);

} // namespace tessaron
