#pragma once

#include "gains/gainentry.h"
#include "gains/gainlogfile.h"
#include "storage/savepacing.h"
#include "storage/workthread.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

namespace tessaron {

class Clock;

// The log of gains (獲得の記録) of one prize file, as the window adds to it: every change of the
// records, with its time, kept in the user's state folder beside the board of the last close
// (StateFile "gains"):
//     /home/aoi/games/Data.ini -> ~/.local/state/tessaron/gains-<32 hexadecimal digits>
// The entries are written on a WorkThread of the log's own, never on the window's thread, paced
// as the prize file's saves are (SavePacing): entries are handed to the thread within about a
// second of their change and at most once a second, each time appended and flushed (GainLogFile),
// so a kill -9 loses at most the entries of the last second. The log is bounded at
// GainLogFile::MaxBytes (4 MiB): past it, the oldest half goes.
//
// The log is never the reason a save of the records fails: it writes to its own file on its own
// thread, and a failure of it only becomes a note, once a run. A log that does not read as the
// log opens is set aside beside it (GainLogFile), said in a note, and a new log begins.
class GainLog : public QObject
{
    Q_OBJECT
public:
    // The log's file for the prize file at its canonical path.
    static QString pathFor(const QString &prizeFile);

    // Opens the log at path on the thread (GainLogFile::open()); clock paces the writes and must
    // outlive the log. maxBytes: the bound, GainLogFile::MaxBytes but in the tests of it.
    GainLog(const QString &path, Clock &clock, QObject *parent = nullptr,
            qint64 maxBytes = GainLogFile::MaxBytes);
    // Writes what is still to write, as keepNow().
    ~GainLog() override;

    QString path() const { return m_path; }

    // Entries of changes made just now, in the order they were made.
    void add(const QList<GainEntry> &entries);
    // Writes the entries not yet written without waiting for their turn, and waits until they
    // are: as the window closes, or when the desktop session asks programs to save.
    void keepNow();
    // The entries of the log as it read when it opened, and those added since: what the log
    // holds, or will once the last second's are written. Until the log has been read (read()),
    // only those added.
    const QList<GainEntry> &entries() const { return m_entries; }

signals:
    // Entries were added (add()), for a view that shows the log as it grows.
    void added(const QList<GainEntry> &entries);
    // The log there was has been read: entries() holds it.
    void read();
    // The help label is to say this: the log was set aside, or could not be written.
    void noteWanted(const QString &note);

private:
    void handOver();
    void write(const QList<GainEntry> &entries);
    void written(const std::optional<SystemError> &error);
    void opened(const GainLogFile::Opening &opening);
    void tellFailure(const SystemError &error);

    const QString m_path;
    SavePacing m_pace;
    // The entries not yet handed to the thread.
    QList<GainEntry> m_waiting;
    QList<GainEntry> m_entries;
    bool m_writing = false;
    bool m_failureTold = false;
    // The file is the thread's alone: only the work handed to it touches it, one piece at a time.
    std::shared_ptr<GainLogFile> m_file;
    WorkThread m_thread;
};

} // namespace tessaron
