#pragma once

#include "prizes/keptversion.h"
#include "prizes/prizetable.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <optional>

namespace tessaron {

// The tables of kept versions, each read from its file when it is first asked for and kept while
// the file stays as it was (the same size and time); a file that does not read as a whole table
// (a damaged one, one removed since) has none.
class VersionTables
{
public:
    const std::optional<PrizeTable> &of(const KeptVersion &version);

private:
    struct Read
    {
        qint64 size = -1;
        QDateTime modified;
        std::optional<PrizeTable> table;
    };
    QHash<QString, Read> m_read;
};

} // namespace tessaron
