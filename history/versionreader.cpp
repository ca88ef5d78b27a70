/*
 * Queues requests on the window's thread and hands one at a time to m_thread, with a table asked
 * by askTable going before any queued prints. m_reading marks the read in flight. answer clears
 * it, emits, and starts the next read, so a request made from a slot of those signals waits its
 * turn.
 */
#include "history/versionreader.h"

namespace tessaron {

VersionReader::VersionReader(QObject *parent)
    : QObject(parent)
    , m_thread(QStringLiteral("history reader"))
{ }

VersionReader::~VersionReader() = default;

void VersionReader::askTable(const KeptVersion &version)
{
    // Replaces any table still waiting, so only the last one asked is read.
    m_tableAsked = version;
    readNext();
}

void VersionReader::askPrints(const KeptVersion &version)
{
    if (printsAsked(version.path))
        return;
    m_printsAsked.append(version);
    m_printsAskedPaths.insert(version.path);
    readNext();
}

bool VersionReader::printsAsked(const QString &path) const
{
    return m_reading == path || m_printsAskedPaths.contains(path);
}

void VersionReader::readNext()
{
    if (m_reading)
        return;
    KeptVersion version;
    bool wholeTable = false;
    if (m_tableAsked) {
        version = *m_tableAsked;
        m_tableAsked.reset();
        wholeTable = true;
    } else if (!m_printsAsked.isEmpty()) {
        // takeLast: the latest asked goes first.
        version = m_printsAsked.takeLast();
        m_printsAskedPaths.remove(version.path);
    } else {
        return;
    }
    m_reading = version.path;
    // The version is copied into the work, and what is read comes back by value: nothing is
    // shared with the window's thread but the path's text, which neither side changes.
    m_thread.run(
        [version, wholeTable] {
            Read read;
            read.table = version.read();
            if (read.table)
                read.prints = PrizePrints(*read.table);
            // Only the prints travel back for a prints request; the table is dropped on the
            // worker's side.
            if (!wholeTable)
                read.table.reset();
            return read;
        },
        [this, version, wholeTable](Read read) { answer(version, wholeTable, std::move(read)); });
}

void VersionReader::answer(const KeptVersion &version, bool wholeTable, Read read)
{
    // Cleared before emitting so that slots may queue more; readNext below then picks up the next.
    m_reading.reset();
    if (wholeTable)
        emit tableRead(version, read.table);
    // A table read also answers with its prints, so the list learns them without a second read.
    emit printsRead(version, read.prints);
    readNext();
}

} // namespace tessaron
