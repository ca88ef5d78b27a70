#pragma once

#include "format/textpieces.h"
#include "storage/filestamp.h"
#include "storage/systemerror.h"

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
        // The file that stood at the target as it was just before the swap, without a hash (the
        // swap changes its status change time): FileStamp::changeAfterRename() tells by it
        // whether anyone changed it, without reading it.
        std::optional<FileStamp> displacedBefore;
        // The new file is at the target, but the folder could not be flushed: the name may not
        // survive a power loss.
        std::optional<SystemError> folderError;
    };

    // "<target>.tessaron-": how the name of every new file written beside target begins, a name
    // that no one else's file is mistaken for.
    static QString temporaryPrefix(const QString &target);

    // Writes text to a new file beside target and swaps it with target (or renames it over target
    // where the file system cannot swap), so that the new name survives a power loss once this
    // returns. The new file is named temporaryPrefix(target) and tag, or six random characters
    // without one, and is made only if no such file exists. A symbolic link at target is
    // replaced, not written through, and a hard link of target keeps the old bytes. On failure
    // before the swap the new file is removed and target is left as it was; a failure to flush
    // the folder after it is given in folderError, with the new file at target. textHash is
    // FileStamp::hashOf(text) where the caller has it already (the new file's stamp takes it);
    // it is worked out here otherwise.
    static Replaced replace(const QString &target, const TextPieces &text,
                            const std::optional<FileOwner> &owner, const QString &tag = {},
                            const QByteArray &textHash = {});

    struct Created
    {
        std::optional<SystemError> error;
        // The new file has its name, but the folder could not be flushed: the name may not survive
        // a power loss.
        std::optional<SystemError> folderError;
    };

    // Writes text as a new file at target through a file beside it, as replace() does, but never
    // replaces a file already there (EEXIST then).
    static Created create(const QString &target, const TextPieces &text,
                          const std::optional<FileOwner> &owner);
    // The same for the file name in the open folder folder (opened for reading, so that it can
    // be flushed): nothing is reached through a name that could have become a link since.
    static Created createIn(int folder, const QString &name, const TextPieces &text,
                            const std::optional<FileOwner> &owner);

    // Writes text over the open file fd from its start, for a file whose folder lets no new file
    // be made beside it. The space is reserved first, so a full disk fails before anything is
    // written; a crash or a failure while writing can still leave a part, which the caller must
    // be able to undo.
    static std::optional<SystemError> overwrite(int fd, const TextPieces &text);

    // Renames from to to, only if nothing is called to yet (EEXIST otherwise).
    static std::optional<SystemError> renameAside(const QString &from, const QString &to);
    // The same, each name in its open folder (AT_FDCWD: a path).
    static std::optional<SystemError> renameAside(int fromFolder, const QString &from, int toFolder,
                                                  const QString &to);

    // Flushes the folder holding path, so that its names survive a power loss. File systems that
    // cannot flush a folder are no failure.
    static std::optional<SystemError> syncFolderOf(const QString &path);
    // The same for a folder open for reading.
    static std::optional<SystemError> syncFolder(int folder);

private:
    struct Written;
    static Written writeBeside(int folder, const QString &target, const TextPieces &text,
                               const std::optional<FileOwner> &owner, const QString &tag,
                               const QByteArray &textHash);
};

} // namespace tessaron
