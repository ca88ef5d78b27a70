#pragma once

#include "gains/gainentry.h"
#include "gains/gainlogtext.h"
#include "storage/statefile.h"
#include "storage/systemerror.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tessaron {

// The log of gains of one prize file on the disk, as the thread of GainLog keeps it; it is used on
// one thread at a time. The text is GainLogText's.
//
// Each append() is one write at the end of the file and one fdatasync, so a kill loses nothing
// appended and a power cut what came after the last append; what either cuts off is a torn last
// line, which the next open() cuts away before anything is appended after it. A failed write is
// cut away the same way, so the lines stay whole.
//
// The log is bounded: an append that would make it larger than MaxBytes (4 MiB, some 70 000
// entries) first drops the oldest entries, keeping the newest of at most half as many bytes, by
// writing them to a new file that then takes the log's place (StateFile::replace()), so a crash
// leaves the whole old log or the new one.
//
// A log that does not read (GainLogDamage), or that cannot be read, is set aside beside it under
// a name of its own (StateFile::setAside()), and the next append begins a new one.
class GainLogFile
{
public:
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;

    // maxBytes: the bound, MaxBytes but in the tests of it.
    explicit GainLogFile(const StateFile &file, qint64 maxBytes = MaxBytes);
    ~GainLogFile();
    GainLogFile(const GainLogFile &) = delete;
    GainLogFile &operator=(const GainLogFile &) = delete;

    QString path() const { return m_file.path(); }

    struct Opening
    {
        // Why the log there was did not read, and where it went; setAside is empty when it could
        // not be moved, and then the log is not written this run.
        std::optional<GainLogDamage> damage;
        std::optional<SystemError> unreadable;
        QString setAside;
        // The log could not be opened to append to; append() tries again.
        std::optional<SystemError> error;
        // The entries of the log as it read.
        QList<GainEntry> entries;

        bool wasSetAside() const { return damage || unreadable; }
    };
    // Reads the log there is, if any, and makes ready to append to it: nothing is made on the disk
    // until the first entry comes.
    Opening open();

    // Appends the entries, in their order, and makes them durable. An entry's time earlier than
    // the last one written is written as that one, so the times never go back, whatever the
    // system's clock does. On failure the log is as it was before, as far as can be.
    std::optional<SystemError> append(const QList<GainEntry> &entries);

private:
    std::optional<SystemError> openToAppend(qint64 wholeSize);
    // linesIn: the lines are in the file, whether or not all went well.
    std::optional<SystemError> writeAtEnd(const QByteArray &lines, bool &linesIn);
    std::optional<SystemError> writeAnew(const QByteArray &lines, bool &linesIn);
    void close();

    StateFile m_file;
    const qint64 m_maxBytes;
    // Whether the log is on the disk, and open to append to.
    bool m_made = false;
    int m_fd = -1;
    // The bytes of the whole lines in the file: where the next append begins.
    qint64 m_size = 0;
    // A write failed and what it left after m_size could not be cut away yet.
    bool m_cutPending = false;
    // The log could not be set aside; it is left alone.
    bool m_leftAlone = false;
    QDateTime m_lastTime;
    // The lines of an append that failed, to go before the next ones.
    QByteArray m_unwritten;
};

} // namespace tessaron
