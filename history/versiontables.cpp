/*
 * Caches each version's table by path, and loads it again when QFileInfo reports another size or
 * time of last modification.
 */
#include "history/versiontables.h"

#include "prizes/prizefile.h"

#include <QFileInfo>

namespace tessaron {

const std::optional<PrizeTable> &VersionTables::of(const KeptVersion &version)
{
    const QFileInfo file(version.path);
    Read &read = m_read[version.path];
    // A new entry has size -1 and a null time, so the first call for a path always loads.
    if (read.size != file.size() || read.modified != file.lastModified()) {
        read.size = file.size();
        read.modified = file.lastModified();
        PrizeTable table;
        read.table.reset();
        if (version.kind != KeptVersion::Kind::Damaged && !PrizeFile::load(version.path, table))
            read.table = std::move(table);
    }
    return read.table;
}

} // namespace tessaron
