#pragma once

#include "format/prizetable.h"
#include "gains/gainentry.h"
#include "records/prizerecords.h"

#include <QDateTime>
#include <QObject>

#include <functional>

namespace tessaron {

class GainLog;

// Turns every change of the records into entries of the log of gains, as PrizeRecords signals it:
//     prize added, or a removal undone      -> added    0 -> its count
//     count changed (also undone, redone)   -> counted  before -> after
//     prize removed, or an add undone       -> removed  its count -> 0
//     prize renamed (also back by an undo)  -> renamed  the new name, the count on both sides
//     table replaced (also undone, redone)  -> restored or merged, one entry a prize that differs
//                                              (recordDifferences()), 0 for a side without it
// An undone step is the change the undo made. A replace restores when 記録の履歴 made a version
// today's records or brought chosen differences of one in (restoredNote(), broughtInNote()); any
// other merges another program's changes or a conflict copy in.
class GainRecorder : public QObject
{
    Q_OBJECT
public:
    // now: the time of a change, UTC; the system's by default. (The records' Clock is a steady
    // one, which stands still while the computer sleeps: no time of day.)
    GainRecorder(PrizeRecords &records, GainLog &log,
                 std::function<QDateTime()> now = &QDateTime::currentDateTimeUtc,
                 QObject *parent = nullptr);

    // What a replace of the records with the note why is: Restored or Merged.
    static GainEntry::Kind kindOfReplace(const QString &why);

private:
    void added(PrizePlace place, RecordsStep step);
    void counted(PrizePlace place);
    void removed(PrizePlace place, RecordsStep step);
    void renamed(PrizePlace place);
    void replaced(const QString &why);
    GainEntry entry(GainEntry::Kind kind, int design, QByteArrayView name, int before,
                    int after) const;
    void log(QList<GainEntry> entries);

    PrizeRecords &m_records;
    GainLog &m_log;
    const std::function<QDateTime()> m_now;
    // The records as the last change left them, to tell what the next one changed.
    PrizeTable m_table;
};

} // namespace tessaron
