/*
 * Implements PrizeEditor's undo steps as nested classes that reach into the editor's private
 * state. Each constructor captures from the editor's table what undo will need: the old count, the
 * name bytes, or the whole table. redo and undo change the table only through changeTable, then
 * call showEntry or a related editor method so the design's list shows the change. CountPrize
 * folds consecutive spinner steps on one entry into one step.
 */
#include "editor/prizecommands.h"

#include "editor/editornotes.h"
#include "format/cp932codec.h"
#include "format/prizetable.h"
#include "widgets/label.h"

#include <utility>

namespace tessaron {

// The count is read before redo stores the name, because a free slot may hold one. undo writes it
// back with an empty name.
PrizeEditor::AddPrize::AddPrize(PrizeEditor &editor, int design, int slot, const QByteArray &name)
    : m_editor(editor)
    , m_design(design)
    , m_slot(slot)
    , m_name(name)
    , m_freeCount(editor.m_table.count(design, slot))
{ }

// std::exchange returns the flag's old value. The first redo, run when the command is pushed, goes
// through showAddedEntry, which appends or refills the list and selects the entry. Each later
// redo, after an undo, goes through showEntry.
void PrizeEditor::AddPrize::redo()
{
    m_editor.changeTable([this](PrizeTable &table) { table.storeEntry(m_design, m_slot, m_name); });
    // Added by the user, the entry is scrolled into view and selected, so that the count shown
    // and the spinner are the new prize's.
    if (!std::exchange(m_added, true))
        m_editor.showAddedEntry(m_slot);
    else
        m_editor.showEntry(m_design, m_slot);
    // The announcement is made on every redo, redos after an undo included.
    m_editor.announceAdded(m_editor.m_table.name(m_design, m_slot));
}

void PrizeEditor::AddPrize::undo()
{
    // The slot is cleared in place rather than removed, so entries after it keep their slots, and
    // its former count comes back.
    m_editor.changeTable(
        [this](PrizeTable &table) { table.setSlot(m_design, m_slot, {}, m_freeCount); });
    m_editor.showEntry(m_design, std::nullopt);
}

PrizeEditor::CountPrize::CountPrize(PrizeEditor &editor, int design, int slot, quint8 count)
    : m_editor(editor)
    , m_design(design)
    , m_slot(slot)
    , m_before(editor.m_table.count(design, slot))
    , m_after(count)
{ }

bool PrizeEditor::CountPrize::mergeWith(const QUndoCommand *other)
{
    // QUndoStack only offers commands with the same id() for merging, and in this code only
    // CountPrize returns 1.
    const auto *next = static_cast<const CountPrize *>(other);
    if (next->m_design != m_design || next->m_slot != m_slot)
        return false;
    // Only the later target is kept; m_before stays the count from before the first step. Steps 3
    // → 4 → 5 become one step 3 → 5, and 3 → 4 → 3 makes the step obsolete, so the stack drops it.
    m_after = next->m_after;
    // Stepped back to where it started, the entry has no change left to undo.
    setObsolete(m_after == m_before);
    return true;
}

// The first redo runs as the command is pushed, after the spinner has already shown the new value,
// so only later redos refresh the list.
void PrizeEditor::CountPrize::redo()
{
    m_editor.changeTable([this](PrizeTable &table) { table.setCount(m_design, m_slot, m_after); });
    // A step of the spinner has already shown its count.
    if (std::exchange(m_counted, true))
        m_editor.showEntry(m_design, m_slot);
}

void PrizeEditor::CountPrize::undo()
{
    m_editor.changeTable([this](PrizeTable &table) { table.setCount(m_design, m_slot, m_before); });
    m_editor.showEntry(m_design, m_slot);
}

// The name bytes and count are kept so that undo can insert the entry back at the same slot,
// moving the later entries down again.
PrizeEditor::RemovePrize::RemovePrize(PrizeEditor &editor, int design, int slot)
    : m_editor(editor)
    , m_design(design)
    , m_slot(slot)
    , m_name(editor.m_table.nameBytes(design, slot).toByteArray())
    , m_count(editor.m_table.count(design, slot))
{ }

void PrizeEditor::RemovePrize::redo()
{
    m_editor.changeTable([this](PrizeTable &table) { table.removeEntry(m_design, m_slot); });
    m_editor.showEntry(m_design, std::nullopt);
    // The notice is emitted on every redo, and never on undo.
    emit m_editor.noticeWanted(removalUndoableNote());
}

void PrizeEditor::RemovePrize::undo()
{
    m_editor.changeTable(
        [this](PrizeTable &table) { table.insertEntry(m_design, m_slot, m_name, m_count); });
    m_editor.showEntry(m_design, m_slot);
}

// The old name is read from the table at construction; the new one is given as bytes.
PrizeEditor::RenamePrize::RenamePrize(PrizeEditor &editor, int design, int slot,
                                      const QByteArray &name)
    : m_editor(editor)
    , m_design(design)
    , m_slot(slot)
    , m_before(editor.m_table.nameBytes(design, slot).toByteArray())
    , m_after(name)
{ }

void PrizeEditor::RenamePrize::redo()
{
    // redo and undo share rename, with the two names swapped.
    rename(m_before, m_after);
}

void PrizeEditor::RenamePrize::undo()
{
    rename(m_after, m_before);
}

void PrizeEditor::RenamePrize::rename(const QByteArray &from, const QByteArray &to)
{
    m_editor.changeTable([this, &to](PrizeTable &table) {
        // The slot's current count is read back and passed in, so only the name changes.
        table.setSlot(m_design, m_slot, to, table.count(m_design, m_slot));
    });
    m_editor.showEntry(m_design, m_slot);
    // The names are decoded from their CP932 bytes and announced through the hidden notice label.
    m_editor.m_addedNotice->announce(
        prizeRenamedNote(Cp932Codec::decode(from), Cp932Codec::decode(to)));
}

// Both whole tables are copied: the editor's current table as before, and the given records as
// after.
PrizeEditor::ReplaceRecords::ReplaceRecords(PrizeEditor &editor, const PrizeTable &records,
                                            const QString &note,
                                            std::optional<std::pair<int, int>> shown)
    : m_editor(editor)
    , m_before(editor.m_table)
    , m_after(records)
    , m_note(note)
    , m_shown(shown)
{ }

void PrizeEditor::ReplaceRecords::redo()
{
    m_editor.changeTable([this](PrizeTable &table) { table = m_after; });
    showChange();
    // The note is emitted only on redo; undo shows the change without it.
    emit m_editor.noticeWanted(m_note);
}

void PrizeEditor::ReplaceRecords::undo()
{
    m_editor.changeTable([this](PrizeTable &table) { table = m_before; });
    showChange();
}

void PrizeEditor::ReplaceRecords::showChange()
{
    // An entry brought in is gone again once the step is undone.
    if (m_shown) {
        // The slot is selected only if it still exists. After undoing a bring-in, entryCount may
        // be 3 with slot 3, so the design shows with nothing selected.
        const auto [design, slot] = *m_shown;
        m_editor.showEntry(design,
                           slot < m_editor.m_table.entryCount(design) ? std::optional<int>(slot)
                                                                      : std::nullopt);
    } else if (m_editor.m_shownDesign) {
        // With no place given, the design already shown is refilled from the new table, with
        // nothing selected.
        m_editor.showEntry(*m_editor.m_shownDesign, std::nullopt);
    }
}

} // namespace tessaron
