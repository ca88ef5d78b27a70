/*
 * Keeps the window's gain entries in memory and hands them to a WorkThread that owns the
 * GainLogFile, so that no disk work runs on the window's thread. The log is opened on that thread
 * first. add() queues entries in m_waiting and m_entries. SavePacing's due signal calls
 * handOver(), which starts at most one write at a time, and written() re-arms the pacing when
 * entries came meanwhile. A set-aside log, or the first failure of a run, becomes a single note,
 * guarded by m_failureTold.
 */
#include "gains/gainlog.h"

#include "format/prizefileerror.h"
#include "gains/gainlognotes.h"
#include "storage/statefile.h"

#include <utility>

namespace tessaron {

QString GainLog::pathFor(const QString &prizeFile)
{
    return StateFile(QStringLiteral("gains"), prizeFile).path();
}

GainLog::GainLog(const QString &path, Clock &clock, QObject *parent, qint64 maxBytes)
    : QObject(parent)
    , m_path(path)
    , m_pace(clock)
    , m_file(std::make_shared<GainLogFile>(StateFile(path), maxBytes))
    , m_thread(QStringLiteral("gain log"))
{
    // The pacing decides when handOver() runs; add() only tells it that something changed.
    connect(&m_pace, &SavePacing::due, this, &GainLog::handOver);
    // open() runs on the thread and opened() receives its result; entries added before then are
    // kept in m_entries.
    m_thread.run([file = m_file] { return file->open(); },
                 [this](const GainLogFile::Opening &opening) { opened(opening); });
}

GainLog::~GainLog()
{
    keepNow();
}

void GainLog::add(const QList<GainEntry> &entries)
{
    if (entries.isEmpty())
        return;
    m_waiting << entries;
    m_entries << entries;
    m_pace.changed();
    emit added(entries);
}

void GainLog::keepNow()
{
    // Unlike handOver(), this writes even while an earlier write runs, and waitForWork() then
    // waits for all of them.
    m_pace.stop();
    if (!m_waiting.isEmpty())
        write(std::exchange(m_waiting, {}));
    m_thread.waitForWork();
}

// A write that runs takes what comes meanwhile with the next one, so that the thread flushes at
// most once a second even when the disk is slow.
void GainLog::handOver()
{
    m_pace.started();
    if (!m_writing && !m_waiting.isEmpty())
        write(std::exchange(m_waiting, {}));
}

void GainLog::write(const QList<GainEntry> &entries)
{
    m_writing = true;
    m_thread.run([file = m_file, entries] { return file->append(entries); },
                 [this](const std::optional<SystemError> &error) { written(error); });
}

void GainLog::written(const std::optional<SystemError> &error)
{
    m_writing = false;
    if (error)
        tellFailure(*error);
    // Entries that came during the write wait for the pacing again rather than being written at
    // once.
    if (!m_waiting.isEmpty())
        m_pace.changed();
}

void GainLog::opened(const GainLogFile::Opening &opening)
{
    // Read entries are older than any added before the open finished, so they go first: 3 read and
    // 2 added give 5, with the added last.
    m_entries = opening.entries + m_entries;
    emit read();
    if (opening.wasSetAside()) {
        const QString why = opening.damage ? opening.damage->text() : opening.unreadable->text();
        if (opening.setAside.isEmpty()) {
            qInfo("%s",
                  qUtf8Printable(QStringLiteral("獲得の記録を読めず、移せもしません（%1）: %2")
                                     .arg(why, whereIs(m_path))));
            emit noteWanted(gainLogLeftAloneNote());
        } else {
            qInfo("%s",
                  qUtf8Printable(QStringLiteral("獲得の記録を読めないため（%1）、%2 に移しました")
                                     .arg(why, whereIs(opening.setAside))));
            emit noteWanted(gainLogSetAsideNote());
        }
        // A set-aside log has already made its note, so a later write failure adds none.
        m_failureTold = true;
    } else if (opening.error) {
        tellFailure(*opening.error);
    }
}

void GainLog::tellFailure(const SystemError &error)
{
    // exchange sets the flag and returns whether it was already set, so only the first failure of
    // a run is told.
    if (std::exchange(m_failureTold, true))
        return;
    qWarning(
        "%s",
        qUtf8Printable(
            QStringLiteral("獲得の記録を書けません: %1（%2）").arg(error.text(), whereIs(m_path))));
    emit noteWanted(gainLogFailedNote(error.text()));
}

} // namespace tessaron
