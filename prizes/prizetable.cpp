/*
 * Holds a prize name and count for each slot of each design in one flat array. Every access goes
 * through checkedIndex, which throws std::out_of_range for a design or slot outside the table.
 * Entries are inserted and removed by shifting only the slots of their own design, so each design
 * keeps the same number of slots.
 */
#include "prizes/prizetable.h"

#include <stdexcept>
#include <string>

namespace tessaron {

namespace {

int checkedIndex(int design, int slot)
{
    if (design < PrizeTable::FirstDesign || design > PrizeTable::LastDesign) {
        throw std::out_of_range("PrizeTable: design " + std::to_string(design) + " lies outside "
                                + std::to_string(PrizeTable::FirstDesign) + ".."
                                + std::to_string(PrizeTable::LastDesign));
    }
    if (slot < 0 || slot > PrizeTable::LastSlot) {
        throw std::out_of_range("PrizeTable: slot " + std::to_string(slot) + " lies outside 0.."
                                + std::to_string(PrizeTable::LastSlot));
    }
    // Designs are laid end to end: design FirstDesign + 2, slot 3 gives 2 * SlotCount + 3.
    return (design - PrizeTable::FirstDesign) * PrizeTable::SlotCount + slot;
}

} // namespace

PrizeTable::Slot &PrizeTable::slotAt(int design, int slot)
{
    return m_slots[checkedIndex(design, slot)];
}

const PrizeTable::Slot &PrizeTable::slotAt(int design, int slot) const
{
    return m_slots[checkedIndex(design, slot)];
}

QString PrizeTable::name(int design, int slot) const
{
    return slotAt(design, slot).name;
}

quint8 PrizeTable::count(int design, int slot) const
{
    return slotAt(design, slot).count;
}

QStringList PrizeTable::list(int design) const
{
    QStringList names;
    for (int slot = 0; slot < SlotCount; ++slot)
        names.append(slotAt(design, slot).name);
    // Only trailing empty names are dropped, and inner empty ones stay; a design with no names
    // gives an empty list.
    while (!names.isEmpty() && names.constLast().isEmpty())
        names.removeLast();
    return names;
}

void PrizeTable::storeEntry(int design, int slot, const QString &name)
{
    Slot &target = slotAt(design, slot);
    target.name = name;
    // A stored entry always starts with a count of 1.
    target.count = 1;
}

void PrizeTable::removeEntry(int design, int entry)
{
    const int removed = checkedIndex(design, entry);
    const int last = checkedIndex(design, LastSlot);
    for (int index = removed; index < last; ++index)
        m_slots[index] = std::move(m_slots[index + 1]);
    // Without this the last slot would keep a copy of what just moved down from it.
    m_slots[last] = Slot();
}

void PrizeTable::insertEntry(int design, int entry, const QString &name, quint8 count)
{
    const int inserted = checkedIndex(design, entry);
    // Shifting up from the design's last slot overwrites whatever that slot held.
    for (int index = checkedIndex(design, LastSlot); index > inserted; --index)
        m_slots[index] = std::move(m_slots[index - 1]);
    m_slots[inserted] = Slot {name, count};
}

void PrizeTable::setCount(int design, int slot, quint8 count)
{
    slotAt(design, slot).count = count;
}

bool PrizeTable::operator==(const PrizeTable &other) const
{
    return m_slots == other.m_slots;
}

} // namespace tessaron
