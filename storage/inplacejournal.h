#pragma once

#include "format/textpieces.h"
#include "storage/systemerror.h"
#include "storage/versionshelf.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessaron {

// What a prize file saved in place (its folder lets no file be made beside it) needs to come back
// whole from a save that fails or is cut off half way: before each save, the bytes the file holds
// and the bytes the save writes are kept, flushed to the disk, in a folder of the user's own,
// VersionShelf::usersFolderOf() ("before.ini", "after.ini", and "file" naming the prize file, for
// whoever looks). Both are plain prize files. The file's versions
// are kept in the same folder (versions()), as there is no room beside it.
//
// A save that fails puts the bytes before back; one that a crash cut off is finished at the next
// start from the bytes after, but only when the file holds nothing but pieces of the two (each
// block of it one or the other's, or zeros where the space was reserved): a file that another
// program wrote since is left as it is, and the save's bytes are kept as a version (Unfinished).
class InPlaceJournal
{
public:
    explicit InPlaceJournal(const QString &target);

    QString folder() const { return m_folder; }

    // Keeps before and after, for a save about to write after over before.
    std::optional<SystemError> begin(const TextPieces &before, const TextPieces &after);
    // The save went through, or its file holds the bytes before again: nothing more to keep.
    void end();

    enum class Recovery {
        None, // no save was cut off
        Finished, // the file held a part of the save: it holds all of it now
        Kept, // the file holds another program's bytes: the save's are kept as a version
        Failed, // the file held a part of the save, and could not be written
    };
    // At start, with the prize file open for writing and locked: finishes a save a crash cut off.
    Recovery recover(int fd);

    // The versions of the file, in this folder.
    VersionShelf versions() const { return VersionShelf::inUsersFolder(m_target); }

private:
    QString path(const QString &name) const;

    QString m_target;
    QString m_folder;
};

} // namespace tessaron
