/*
 * Stores prize names and counts in one flat array of 32 designs × 41 slots, and every access by
 * design and slot goes through checkedIndex before it touches m_slots. Names are held as
 * QByteArray: held() turns a name that lies inside the text given to ofText() into a non-owning
 * view of that text, and copies any other name. Read queries build a design's list from its slots,
 * with entryCount trimming the free slots at the end. removeEntry and insertEntry shift whole Slot
 * values within a single design, so insertEntry can undo removeEntry.
 */
#include "format/prizetable.h"

#include "format/cp932codec.h"

#include <stdexcept>
#include <string>

namespace tessaron {

namespace {

// Maps a design and slot to the flat index, design by design. For example, design 9 slot 2 gives
// (9 - 8) * 41 + 2 = 43. Both ranges are checked, so an out-of-range slot never reaches into the
// next design's slots.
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

PrizeTable PrizeTable::ofText(const QByteArray &text)
{
    PrizeTable table;
    table.m_text = text;
    return table;
}

// fromRawData makes no copy, so the result stays valid only while m_text holds its bytes. The test
// requires the whole name, not just its start, to lie inside m_text. An empty name is never made a
// view.
QByteArray PrizeTable::held(QByteArrayView name) const
{
    const char *begin = m_text.constData();
    if (!name.isEmpty() && name.data() >= begin
        && name.data() + name.size() <= begin + m_text.size())
        return QByteArray::fromRawData(name.data(), name.size());
    return name.toByteArray();
}

QByteArrayView PrizeTable::nameBytes(int design, int slot) const
{
    return slotAt(design, slot).name;
}

QString PrizeTable::name(int design, int slot) const
{
    return Cp932Codec::decode(slotAt(design, slot).name);
}

quint8 PrizeTable::count(int design, int slot) const
{
    return slotAt(design, slot).count;
}

int PrizeTable::entryCount(int design) const
{
    // Counts down from 41 while the last remaining slot is free. With names only in slots 0 and 2
    // this gives 3, and a design with no names gives 0.
    int entries = SlotCount;
    while (entries > 0 && slotAt(design, entries - 1).name.isEmpty())
        --entries;
    return entries;
}

bool PrizeTable::holdsAPrize() const
{
    for (int design = FirstDesign; design <= LastDesign; ++design) {
        if (entryCount(design) > 0)
            return true;
    }
    return false;
}

std::optional<int> PrizeTable::firstFreeSlot(int design) const
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (slotAt(design, slot).name.isEmpty())
            return slot;
    }
    return std::nullopt;
}

int PrizeTable::entriesNamed(int design, QByteArrayView name) const
{
    int named = 0;
    for (int slot = 0; slot < SlotCount; ++slot) {
        // An empty name never counts, so asking for the empty name gives 0 rather than the number
        // of free slots.
        if (!name.isEmpty() && nameBytes(design, slot) == name)
            ++named;
    }
    return named;
}

QStringList PrizeTable::list(int design) const
{
    QStringList names;
    const int entries = entryCount(design);
    // Each slot below entryCount adds one element, named or free, so entry i stays at index i.
    for (int slot = 0; slot < entries; ++slot)
        names.append(name(design, slot));
    return names;
}

void PrizeTable::storeEntry(int design, int slot, QByteArrayView name)
{
    setSlot(design, slot, name, 1);
}

void PrizeTable::setSlot(int design, int slot, QByteArrayView name, quint8 count)
{
    slotAt(design, slot) = Slot {held(name), count};
}

void PrizeTable::removeEntry(int design, int entry)
{
    // Both ends come from checkedIndex, so the entry is validated and the shift stays within this
    // design's 41 slots. For entry 40, removed equals last and the loop does nothing.
    const int removed = checkedIndex(design, entry);
    const int last = checkedIndex(design, LastSlot);
    for (int index = removed; index < last; ++index)
        m_slots[index] = std::move(m_slots[index + 1]);
    // Without this the last slot would keep a copy of what just moved down from it.
    m_slots[last] = Slot();
}

void PrizeTable::insertEntry(int design, int entry, QByteArrayView name, quint8 count)
{
    // Held before anything moves: name may be a view of what slot 40 drops.
    Slot entered {held(name), count};
    // Shifts from slot 40 downwards so that each slot is read before it is overwritten. The old
    // content of slot 40 is overwritten by slot 39 and lost.
    const int inserted = checkedIndex(design, entry);
    for (int index = checkedIndex(design, LastSlot); index > inserted; --index)
        m_slots[index] = std::move(m_slots[index - 1]);
    m_slots[inserted] = std::move(entered);
}

void PrizeTable::setCount(int design, int slot, quint8 count)
{
    slotAt(design, slot).count = count;
}

bool PrizeTable::operator==(const PrizeTable &other) const
{
    // Compares only the slots, by name bytes and count, never m_text. A table read from text
    // therefore equals one built by setSlot with the same bytes.
    return m_slots == other.m_slots;
}

} // namespace tessaron
