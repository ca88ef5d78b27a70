#pragma once

#include "format/prizetable.h"
#include "history/prizeprints.h"
#include "storage/keptversion.h"
#include "storage/workthread.h"

#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

namespace tessaron {

// Reads kept versions on a thread of its own, so that the window never waits for a large file: a
// version of the largest prize file takes a tenth of a second and more to read. What is asked
// waits its turn here, on the window's thread, and is handed to that thread one piece at a time:
// a version's whole records (the one chosen in 記録の履歴) first, then prints (PrizePrints), the
// last asked first, as that is the row the user looks at now. Each answer comes back by a signal,
// with the version as it was asked for (its path, size and time of writing); one that does not read
// as a whole table comes back as none.
//
// Going, it waits for the piece that is being read, and drops the rest.
class VersionReader : public QObject
{
    Q_OBJECT
public:
    explicit VersionReader(QObject *parent = nullptr);
    ~VersionReader() override;

    // The version's records whole, and their prints: tableRead, then printsRead. Asked again,
    // only the last version asked is read.
    void askTable(const KeptVersion &version);
    // The prints of the version's records: printsRead. Asked again before they come, once, in
    // its first turn.
    void askPrints(const KeptVersion &version);
    // Whether the prints of the version at path are asked for or being read.
    bool printsAsked(const QString &path) const;

signals:
    void tableRead(const tessaron::KeptVersion &version,
                   const std::optional<tessaron::PrizeTable> &table);
    void printsRead(const tessaron::KeptVersion &version,
                    const std::optional<tessaron::PrizePrints> &prints);

private:
    struct Read
    {
        std::optional<PrizeTable> table;
        std::optional<PrizePrints> prints;
    };

    void readNext();
    void answer(const KeptVersion &version, bool wholeTable, Read read);

    std::optional<KeptVersion> m_tableAsked;
    QList<KeptVersion> m_printsAsked;
    // The paths of m_printsAsked.
    QSet<QString> m_printsAskedPaths;
    // The path of the version being read, if one is.
    std::optional<QString> m_reading;
    // Last, so that it goes first: no answer comes after the rest has gone.
    WorkThread m_thread;
};

} // namespace tessaron
