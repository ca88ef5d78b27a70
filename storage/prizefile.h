#pragma once

#include "format/prizefileerror.h"
#include "storage/filestamp.h"

#include <QString>

#include <optional>

namespace tessaron {

class PrizeTable;

// Reading the prize file Data.ini from disk; its text is PrizeFileFormat's. Saving it takes more
// (a lock, a backup, other programs' versions kept): PrizeFileSession.
class PrizeFile
{
public:
    // Reads the whole table from path. On error the table is left as it was. Only a regular file
    // (or a link to one) of at most PrizeFileFormat::MaxFileBytes is read, and nothing waits: a
    // FIFO, a device, a folder or a socket is refused as soon as it is opened. Memory running out
    // while reading is an error too. Given reading, a loaded table hands back there the bytes it
    // came from with their stamp (FileStamp::read).
    static std::optional<PrizeFileError> load(const QString &path, PrizeTable &table,
                                              FileStamp::Reading *reading = nullptr);
    // Refuses path when it names something other than a regular file (or a link to one), as load
    // does, but only by asking stat(): nothing is opened, so a device is not even touched. A path
    // with nothing at it is not refused here.
    static std::optional<PrizeFileError> notAFile(const QString &path);
};

} // namespace tessaron
