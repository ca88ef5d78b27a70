#pragma once

#include "prizes/filestamp.h"
#include "prizes/systemerror.h"
#include "prizes/textpieces.h"

#include <QString>

#include <optional>

namespace tessaron {

// The owner, group and permission bits of a file, for the file that takes its place.
struct FileOwner
{
    uint user = 0;
    uint group = 0;
    uint mode = 0;

    static std::optional<FileOwner> of(const QString &path);
};

// Writing a file so that a crash, a kill or a power loss at any moment leaves either its old bytes
// or the new ones at its name, never a part and never nothing.
class DurableFile
{
public:
    struct Replaced
    {
        std::optional<SystemError> error;
        // Where the file that stood at the target is now, when the file system swapped the two in
        // one step; empty when it was replaced outright or there was none. The caller keeps it or
        // removes it.
        QString displaced;
        // The new file, stamped once it is at the target.
        std::optional<FileStamp> written;
    };

    // "<target>.tessaron-": how the name of every new file written beside target begins, a name
    // that no one else's file is mistaken for.
    static QString temporaryPrefix(const QString &target);

    // Writes text to a new file beside target, named temporaryPrefix(target) and six random
    // characters and made only if no such file exists; reserves the space for all of it first;
    // gives it owner's owner, group and mode where the system allows it (without an owner, the
    // mode a new file gets); flushes it to the disk; swaps it with target (or renames it over
    // target where the file system cannot swap); and flushes the folder, so that the new name
    // survives a power loss. A symbolic link at target is replaced, not written through, and a
    // hard link of target keeps the old bytes. On failure the new file is removed and target is
    // left as it was.
    static Replaced replace(const QString &target, const TextPieces &text,
                            const std::optional<FileOwner> &owner);

    // Writes text over the open file fd from its start, for a file whose folder lets no new file
    // be made beside it. The space is reserved first, so a full disk fails before anything is
    // written; a crash while writing can still leave a part.
    static std::optional<SystemError> overwrite(int fd, const TextPieces &text);

    // Renames from to to, only if nothing is called to yet (EEXIST otherwise).
    static std::optional<SystemError> renameAside(const QString &from, const QString &to);

    static void syncFolderOf(const QString &path);
};

} // namespace tessaron
