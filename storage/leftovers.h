#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaron {

class VersionShelf;

// A new file that a save which did not finish (the program killed, the machine off) left beside
// the file it was to replace, whole: the save's own bytes, checked by its name.
struct Leftover
{
    QString path;
    QDateTime modified;
};

// What tidyLeftovers() found and did.
struct Tidied
{
    // The newest save of this program's that never took the file's place and is newer than it,
    // for the user to take back or not.
    std::optional<Leftover> offered;
    // Other programs' versions that a swap of a save moved aside just before the program
    // stopped, kept as versions (KeptVersion::Kind::Changed): their names.
    QStringList keptChanged;
    // Leftovers of earlier versions of the program, kept as pending versions: their names.
    QStringList keptPending;
};

// How a save names its new file beside the prize file, after DurableFile::temporaryPrefix: the
// beginning of the hash of the bytes it writes and of those it replaces, each as six letters and
// digits ("Data.ini.tessaron-a1B2c3-Z9y8X7"). The name alone then tells, after a crash, what a file
// left at it is: the save itself, whole (its bytes match the first part); the version the save
// swapped out, this run's own (the second part); or, swapped out, another program's. The hashes are
// FileStamp::hashOf(); names that earlier versions of the program gave by SHA-256 are told alike.
QString saveTag(const QByteArray &writtenHash, const QByteArray &replacedHash);

// Sorts out what saves of target, and of the copies that earlier versions of the program kept
// beside it, left beside it, by their names, and nothing else: no other name is taken for one. The
// save that never took the file's place is offered when it is newer than the file; one older, or
// already in place, goes. What a swap moved aside is removed when it is this run's version and
// kept when it is another program's; what cannot be told whole (a part of a write) goes, as do
// copies' leftovers. Leftovers of earlier versions of the program (six random letters, no hash)
// that read as a whole table holding a prize and are newer than the file are kept as pending
// versions, not offered; a blank one (the start of a file this program made) goes. What is kept
// goes to versions, target's folder of versions. Only files of this user's, or of the file's
// owner's, are looked at: another user's file under such a name is left as it is. A save is
// offered only where this user can move it into the file's place.
Tidied tidyLeftovers(const QString &target, const VersionShelf &versions);

} // namespace tessaron
