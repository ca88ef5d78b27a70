#pragma once

#include "prizes/prizefileerror.h"

#include <QString>

#include <optional>

namespace tessaron {

class PrizeTable;

// The prize file Data.ini on disk; its text is PrizeFileFormat's. The window loads it once at
// start and saves it at closing.
class PrizeFile
{
public:
    // Reads the whole table from path. On error the table is left as it was.
    static std::optional<PrizeFileError> load(const QString &path, PrizeTable &table);

    // Writes the table durably (DurableFile::replace): path holds either the old table or the new
    // one, never a part. No lock, backup or check for changes by others: PrizeFileSession adds
    // them.
    static std::optional<PrizeFileError> save(const QString &path, const PrizeTable &table);
};

} // namespace tessaron
