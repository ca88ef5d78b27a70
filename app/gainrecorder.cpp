/*
 * Turns each change signal of PrizeRecords into GainEntry values and hands them to the GainLog,
 * all stamped with one time read from the injected clock. The recorder keeps a copy of the table
 * as the last change left it. That copy lets a removal still read the name and count of an entry
 * already gone, and a count change read the count before it. Every handler ends in log(), which
 * stamps the entries, adds them and then copies the table again. A reset of the records only
 * refreshes the copy and logs nothing.
 */
#include "app/gainrecorder.h"

#include "format/recorddifferences.h"
#include "gains/gainlog.h"
#include "history/historytexts.h"

#include <QRegularExpression>

namespace tessaron {

GainRecorder::GainRecorder(PrizeRecords &records, GainLog &log, std::function<QDateTime()> now,
                           QObject *parent)
    : QObject(parent)
    , m_records(records)
    , m_log(log)
    , m_now(std::move(now))
    , m_table(records.table())
{
    // A reset logs no entry: the copy is only brought up to the new table, so the next change is
    // measured from it.
    connect(&records, &PrizeRecords::wasReset, this, [this] { m_table = m_records.table(); });
    connect(&records, &PrizeRecords::prizeAdded, this, &GainRecorder::added);
    connect(&records, &PrizeRecords::countChanged, this,
            [this](PrizePlace place) { counted(place); });
    connect(&records, &PrizeRecords::prizeRemoved, this, &GainRecorder::removed);
    connect(&records, &PrizeRecords::prizeRenamed, this,
            [this](PrizePlace place) { renamed(place); });
    connect(&records, &PrizeRecords::replaced, this, [this](const QString &why) { replaced(why); });
}

// The notes 記録の履歴 gives its restores, whatever number broughtInNote() tells.
GainEntry::Kind GainRecorder::kindOfReplace(const QString &why)
{
    static const QRegularExpression number(QStringLiteral("[0-9]+"));
    // Each run of digits becomes 1, so a brought-in note with any count, say 12, is compared in
    // the form broughtInNote(1) gives; the zero case is compared by its own text.
    const QString oneFor = QString(why).replace(number, QStringLiteral("1"));
    const bool restores
        = why == restoredNote() || why == broughtInNote(0) || oneFor == broughtInNote(1);
    return restores ? GainEntry::Kind::Restored : GainEntry::Kind::Merged;
}

void GainRecorder::added(PrizePlace place, RecordsStep step)
{
    const PrizeTable &now = m_records.table();
    // An undone add is logged as the removal it makes; removed() with Done reads the name and
    // count from the copy, where the entry still stands.
    if (step == RecordsStep::Undone) {
        removed(place, RecordsStep::Done);
        return;
    }
    log({entry(GainEntry::Kind::Added, place.design, now.nameBytes(place.design, place.slot), 0,
               now.count(place.design, place.slot))});
}

void GainRecorder::counted(PrizePlace place)
{
    const PrizeTable &now = m_records.table();
    // The count before comes from the copy and the count after from the records, so raising 2 to 5
    // logs 2 -> 5.
    log({entry(GainEntry::Kind::Counted, place.design, now.nameBytes(place.design, place.slot),
               m_table.count(place.design, place.slot), now.count(place.design, place.slot))});
}

// A prize gone from its place (the entries after it moved up), or, undone, back at it.
void GainRecorder::removed(PrizePlace place, RecordsStep step)
{
    // An undone removal puts the entry back at its place, so it is read from the current table and
    // logged as an add from 0.
    if (step == RecordsStep::Undone) {
        const PrizeTable &now = m_records.table();
        log({entry(GainEntry::Kind::Added, place.design, now.nameBytes(place.design, place.slot), 0,
                   now.count(place.design, place.slot))});
        return;
    }
    // The entry is gone from the current table; only the copy still holds its name and count at
    // this place.
    log({entry(GainEntry::Kind::Removed, place.design, m_table.nameBytes(place.design, place.slot),
               m_table.count(place.design, place.slot), 0)});
}

void GainRecorder::renamed(PrizePlace place)
{
    const PrizeTable &now = m_records.table();
    const int count = now.count(place.design, place.slot);
    log({entry(GainEntry::Kind::Renamed, place.design, now.nameBytes(place.design, place.slot),
               count, count)});
}

void GainRecorder::replaced(const QString &why)
{
    const GainEntry::Kind kind = kindOfReplace(why);
    QList<GainEntry> entries;
    // One entry for each differing prize; a prize on only one side counts 0 on the other, so one
    // that exists only in the restored version logs 0 -> its count.
    for (const RecordDifference &difference : recordDifferences(m_table, m_records.table())) {
        entries << entry(kind, difference.design, difference.name, difference.then.value_or(0),
                         difference.now.value_or(0));
    }
    log(entries);
}

GainEntry GainRecorder::entry(GainEntry::Kind kind, int design, QByteArrayView name, int before,
                              int after) const
{
    GainEntry made;
    made.kind = kind;
    // The stored design is relative to FirstDesign: a design FirstDesign + 3 is logged as 3.
    made.design = design - PrizeTable::FirstDesign;
    made.name = name.toByteArray();
    made.countBefore = before;
    made.countAfter = after;
    return made;
}

// The entries of one change, all at its time.
void GainRecorder::log(QList<GainEntry> entries)
{
    // One time is read for the whole change, so every difference of a replace carries the same
    // stamp.
    const QDateTime when = m_now();
    for (GainEntry &entry : entries)
        entry.when = when;
    m_log.add(entries);
    // Refreshed after the add, so the next signal is compared with the table as this change left
    // it.
    m_table = m_records.table();
}

} // namespace tessaron
