/*
 * Turns each user edit of the prize table into a QUndoCommand pushed onto the given stack;
 * QUndoStack::push runs the command's redo() at once, and later undos and redos replay it. Each
 * command reads what it needs to reverse itself (a slot's count, its name bytes or the whole
 * table) in its constructor, so it has to be built before the table changes. Every redo() and
 * undo() changes m_table, emits the signal for its kind of change with the step, and then
 * changed(). reset() goes around the stack and emits only wasReset().
 */
#include "records/prizerecords.h"

#include "format/cp932codec.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <utility>

namespace tessaron {

namespace {

// A command's step as redo() does it: the first time is the user's, each later one a redo.
RecordsStep stepOf(bool &doneBefore)
{
    // std::exchange returns the old flag and sets it true, so the first redo() (the one push runs)
    // yields Done and every later one Redone; undo() never touches the flag, so a redo after an
    // undo is still Redone.
    return std::exchange(doneBefore, true) ? RecordsStep::Redone : RecordsStep::Done;
}

} // namespace

class PrizeRecords::AddPrize : public QUndoCommand
{
public:
    AddPrize(PrizeRecords &records, PrizePlace place, const QByteArray &name)
        : m_records(records)
        , m_place(place)
        , m_name(name)
        // A free slot may hold a count, from the earlier Windows program.
        , m_freeCount(records.m_table.count(place.design, place.slot))
    { }

    // storeEntry is called with the slot's place as it was when the command was built; later
    // commands on the stack are undone first, so that place still names the same slot here.
    void redo() override
    {
        m_records.m_table.storeEntry(m_place.design, m_place.slot, m_name);
        emit m_records.prizeAdded(m_place, stepOf(m_done));
        emit m_records.changed();
    }

    void undo() override
    {
        // Clears the name but puts back the count the free slot held before the add, not zero, so
        // an undo restores the slot exactly as it was.
        m_records.m_table.setSlot(m_place.design, m_place.slot, {}, m_freeCount);
        emit m_records.prizeAdded(m_place, RecordsStep::Undone);
        emit m_records.changed();
    }

private:
    PrizeRecords &m_records;
    const PrizePlace m_place;
    const QByteArray m_name;
    const quint8 m_freeCount;
    bool m_done = false;
};

class PrizeRecords::CountPrize : public QUndoCommand
{
public:
    CountPrize(PrizeRecords &records, PrizePlace place, quint8 count)
        : m_records(records)
        , m_place(place)
        , m_before(records.m_table.count(place.design, place.slot))
        , m_after(count)
    { }

    // The only command here with an id, so QUndoStack offers it for merging only with another
    // CountPrize pushed right on top of it, which is what makes the static_cast below hold.
    int id() const override { return 1; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const CountPrize *>(other);
        if (next->m_place.design != m_place.design || next->m_place.slot != m_place.slot)
            return false;
        // Example: counts 3→4 and then 4→5 on one slot become one step 3→5; a further 5→3 makes it
        // 3→3, obsolete, and QUndoStack drops the step. By then push has already run the newer
        // command's redo(), so the table holds m_after.
        m_after = next->m_after;
        // Stepped back to where it started, the entry has no change left to undo.
        setObsolete(m_after == m_before);
        return true;
    }

    // After a merge, m_before is still the first command's, so one undo goes back over all the
    // merged counts.
    void redo() override { count(m_after, stepOf(m_done)); }
    void undo() override { count(m_before, RecordsStep::Undone); }

private:
    void count(quint8 count, RecordsStep step)
    {
        m_records.m_table.setCount(m_place.design, m_place.slot, count);
        emit m_records.countChanged(m_place, step);
        emit m_records.changed();
    }

    PrizeRecords &m_records;
    const PrizePlace m_place;
    const quint8 m_before;
    quint8 m_after;
    bool m_done = false;
};

class PrizeRecords::RemovePrize : public QUndoCommand
{
public:
    RemovePrize(PrizeRecords &records, PrizePlace place)
        : m_records(records)
        , m_place(place)
        , m_name(records.m_table.nameBytes(place.design, place.slot).toByteArray())
        , m_count(records.m_table.count(place.design, place.slot))
    { }

    void redo() override
    {
        m_records.m_table.removeEntry(m_place.design, m_place.slot);
        emit m_records.prizeRemoved(m_place, stepOf(m_done));
        emit m_records.changed();
    }

    void undo() override
    {
        // Puts the saved name and count back at the same place; entries that moved up on removal
        // depend on insertEntry to move them back down.
        m_records.m_table.insertEntry(m_place.design, m_place.slot, m_name, m_count);
        emit m_records.prizeRemoved(m_place, RecordsStep::Undone);
        emit m_records.changed();
    }

private:
    PrizeRecords &m_records;
    const PrizePlace m_place;
    const QByteArray m_name;
    const quint8 m_count;
    bool m_done = false;
};

class PrizeRecords::RenamePrize : public QUndoCommand
{
public:
    RenamePrize(PrizeRecords &records, PrizePlace place, const QByteArray &name)
        : m_records(records)
        , m_place(place)
        , m_before(records.m_table.nameBytes(place.design, place.slot).toByteArray())
        , m_after(name)
    { }

    void redo() override { rename(m_before, m_after, stepOf(m_done)); }
    void undo() override { rename(m_after, m_before, RecordsStep::Undone); }

private:
    void rename(const QByteArray &from, const QByteArray &to, RecordsStep step)
    {
        PrizeTable &table = m_records.m_table;
        // Reads the slot's current count and writes it back unchanged, so only the name differs
        // after the step.
        table.setSlot(m_place.design, m_place.slot, to, table.count(m_place.design, m_place.slot));
        // The stored names are code page 932 bytes; they are decoded only for the signal, and undo
        // swaps from and to.
        emit m_records.prizeRenamed(m_place, Cp932Codec::decode(from), Cp932Codec::decode(to),
                                    step);
        emit m_records.changed();
    }

    PrizeRecords &m_records;
    const PrizePlace m_place;
    const QByteArray m_before;
    const QByteArray m_after;
    bool m_done = false;
};

class PrizeRecords::ReplaceTable : public QUndoCommand
{
public:
    // Keeps two whole copies of the table, the one before taken from the records at construction,
    // so undo needs nothing but this command.
    ReplaceTable(PrizeRecords &records, const PrizeTable &table, const QString &why,
                 std::optional<PrizePlace> shown)
        : m_records(records)
        , m_before(records.m_table)
        , m_after(table)
        , m_why(why)
        , m_shown(shown)
    { }

    void redo() override { replace(m_after, stepOf(m_done)); }
    void undo() override { replace(m_before, RecordsStep::Undone); }

private:
    void replace(const PrizeTable &table, RecordsStep step)
    {
        m_records.m_table = table;
        emit m_records.replaced(m_why, m_shown, step);
        emit m_records.changed();
    }

    PrizeRecords &m_records;
    const PrizeTable m_before;
    const PrizeTable m_after;
    const QString m_why;
    const std::optional<PrizePlace> m_shown;
    bool m_done = false;
};

PrizeRecords::PrizeRecords(QUndoStack &undoStack, QObject *parent)
    : QObject(parent)
    , m_undoStack(undoStack)
{ }

void PrizeRecords::reset(const PrizeTable &table)
{
    // No command is pushed and changed() is not emitted, so this table is not seen as a change to
    // save.
    m_table = table;
    emit wasReset();
}

void PrizeRecords::add(PrizePlace place, const QByteArray &name)
{
    // push takes the command, runs its redo() at once with step Done, and keeps it for undo; the
    // four methods below work the same way.
    m_undoStack.push(new AddPrize(*this, place, name));
}

void PrizeRecords::setCount(PrizePlace place, quint8 count)
{
    m_undoStack.push(new CountPrize(*this, place, count));
}

void PrizeRecords::remove(PrizePlace place)
{
    m_undoStack.push(new RemovePrize(*this, place));
}

void PrizeRecords::rename(PrizePlace place, const QByteArray &name)
{
    m_undoStack.push(new RenamePrize(*this, place, name));
}

void PrizeRecords::replace(const PrizeTable &table, const QString &why,
                           std::optional<PrizePlace> shown)
{
    m_undoStack.push(new ReplaceTable(*this, table, why, shown));
}

} // namespace tessaron
