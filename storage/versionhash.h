#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessaron {

// The hash of a kept version's bytes (FileStamp::hashOf()), kept beside them in an extended
// attribute of its file ("user.tessaron.hash"), so that keeping a version does not read every
// version of its size to find one that holds its bytes already. The hash is trusted only for the
// file it was taken of, while that has the same device, inode, size and modification time (writing
// the attribute changes the status change time, which therefore cannot count); a file copied,
// written or replaced is read again. It only ever spares a reading: a version whose hash is that
// of the bytes is still read to be sure, so a hash that lies costs at most a version kept twice,
// never one not kept. Only regular files are looked at, never through a link; a file system
// without extended attributes keeps none, and every version there is read.
//
// The attribute: "<hash in hex> <device> <inode> <size> <modified s> <modified ns>".
class VersionHash
{
public:
    // The hash remembered for the file name in the open folder folder, where it is still the file
    // it was taken of.
    static std::optional<QByteArray> of(int folder, const QString &name);
    // Remembers hash for the file name in the open folder folder, as it is now.
    static void remember(int folder, const QString &name, const QByteArray &hash);
};

} // namespace tessaron
