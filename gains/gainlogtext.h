#pragma once

#include "gains/gainentry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace tessaron {

// The log of gains as text: a first line that names the format and its version, then one entry a
// line, oldest first, its fields separated by single spaces, every line ending in LF:
//     tessaron-gains 1
//     2026-12-13T01:15:00.250Z added 4 0 1 Ruby%20sword
//     2026-12-13T01:15:02.000Z counted 4 1 3 Ruby%20sword
//     2026-12-13T01:16:40.125Z merged 31 0 2 %82%A0
// The fields: the time in UTC to the millisecond; the kind (added, counted, removed, renamed,
// restored, merged); the design, 0 to 31; the counts before and after, 0 to 255; the name's code
// page 932 bytes percent-encoded (all but A-Z a-z 0-9 - . _ ~), so that any byte survives and no
// space or line break is one of the name's.
namespace GainLogText {

// "tessaron-gains 1" and its line feed.
QByteArray header();
// The entry's line, with its line feed; none for an entry the text cannot hold (a time that is no
// valid time of the years 1 to 9999, a design or a count out of its range).
std::optional<QByteArray> line(const GainEntry &entry);

} // namespace GainLogText

// Why a log of gains does not read.
struct GainLogDamage
{
    enum class Kind {
        NoHeader, // the first line is not "tessaron-gains <version>"
        OtherVersion, // a version this program does not know
        BrokenLine, // a line that is not a whole entry, and not only the torn end
        OutOfRange, // a design out of 0 to 31, a count out of 0 to 255
        TimeGoesBack, // a time more than a second before the line before it
    };

    Kind kind = Kind::BrokenLine;
    // The line it was found on, counted from 1.
    int line = 0;

    // For the error output: "3 行目: 時刻が戻っています".
    QString text() const;
};

// A log of gains read strictly: its entries, or why it does not read. A last line without its line
// feed is the torn end a kill or a power cut leaves behind the last whole line, and is ignored; any
// other line that is not a whole entry is damage.
struct GainLogReading
{
    // How far an entry's time may go back from the one before it and still be read: the log's
    // writer never writes one earlier (GainLogFile), so a step back of more is no log of its.
    static constexpr qint64 BackwardToleranceMs = 1000;

    QList<GainEntry> entries;
    // The bytes up to the end of the last whole line, header included: what a writer appends to.
    qsizetype wholeSize = 0;
    std::optional<GainLogDamage> damage;
};

GainLogReading readGainLog(QByteArrayView text);

} // namespace tessaron
