#pragma once

#include "gains/gainentry.h"
#include "gains/gainlogtext.h"

#include <QFile>
#include <QList>

// What the tests of the log of gains share: entries made to order, and a log's file read back.
namespace gainlogs {

// Entry number n of a run of counts of one prize, second by second from a time of its own.
inline tessaron::GainEntry counted(int n, const QByteArray &name = "Ruby")
{
    tessaron::GainEntry entry;
    entry.when = QDateTime(QDate(2026, 12, 13), QTime(1, 0), Qt::UTC).addSecs(n);
    entry.kind = tessaron::GainEntry::Kind::Counted;
    entry.design = 4;
    entry.name = name;
    entry.countBefore = n % 255;
    entry.countAfter = n % 255 + 1;
    return entry;
}

inline QList<tessaron::GainEntry> countedRun(int from, int count)
{
    QList<tessaron::GainEntry> entries;
    for (int n = from; n < from + count; ++n)
        entries << counted(n);
    return entries;
}

inline QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The log at path as the strict reader reads it.
inline tessaron::GainLogReading readLog(const QString &path)
{
    return tessaron::readGainLog(bytesOf(path));
}

} // namespace gainlogs
