#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tessaron {

// The prize names and counts of the 32 prize designs (8 to 39), 41 slots (0 to 40) each. An empty
// name marks a free slot. A design's prize list runs from slot 0 to its last named slot, so entry i
// is slot i; a free slot inside it (a gap, which files of the earlier Windows program may hold)
// is an entry without a name.
//
// A name is held as its bytes in code page 932, the bytes the prize file holds, so that a name no
// one edits goes back to the file as it came, whatever those bytes are; name() is the text the
// screen shows of them (Cp932Codec).
//
// Every operation checks its design and slot: an index outside the table is a fault of the caller
// and throws std::out_of_range rather than touching another slot.
class PrizeTable
{
public:
    static constexpr int FirstDesign = 8;
    static constexpr int LastDesign = 39;
    static constexpr int DesignCount = LastDesign - FirstDesign + 1;
    static constexpr int SlotCount = 41;
    static constexpr int LastSlot = SlotCount - 1;
    static constexpr int RecordCount = DesignCount * SlotCount;

    // A table that keeps text, the prize file's, so that the names read from it (setSlot) are
    // views of its bytes rather than copies: a file of long names takes its size in memory once.
    static PrizeTable ofText(const QByteArray &text);

    QByteArrayView nameBytes(int design, int slot) const;
    QString name(int design, int slot) const;
    quint8 count(int design, int slot) const;

    // The number of entries of the prize list: up to and including the last named slot.
    int entryCount(int design) const;
    // Whether any slot of any design holds a name: a blank table holds none.
    bool holdsAPrize() const;
    // The first slot of the design without a name, none when all 41 are named.
    std::optional<int> firstFreeSlot(int design) const;
    // How many slots of the design hold this name.
    int entriesNamed(int design, QByteArrayView name) const;
    // The prize list: the names of slots 0, 1, 2 ... up to the last named slot, an empty name for a
    // free slot before it: {"あ", "", "う"} when slots 0 and 2 are named. A design without names
    // gives an empty list, one whose 41 slots are all named 41 names.
    QStringList list(int design) const;

    // Names the slot and sets its count to 1, also when the slot held a name before.
    void storeEntry(int design, int slot, QByteArrayView name);
    // Sets the slot's name and count; a name that lies within the text of ofText() stays a view.
    void setSlot(int design, int slot, QByteArrayView name, quint8 count);

    // Removes list entry n: slots n + 1 to 40 move down by one, name and count together, and
    // slot 40 becomes free with count 0. Removing entry 40 frees slot 40 and moves nothing.
    void removeEntry(int design, int entry);

    // Puts an entry back where removeEntry took it from: slots n to 39 move up by one, name and
    // count together, what slot 40 held is dropped, and slot n takes name and count. After
    // removeEntry(d, n) this restores the design as it was.
    void insertEntry(int design, int entry, QByteArrayView name, quint8 count);

    void setCount(int design, int slot, quint8 count);

    bool operator==(const PrizeTable &other) const;
    bool operator!=(const PrizeTable &other) const { return !(*this == other); }

private:
    struct Slot
    {
        QByteArray name;
        quint8 count = 0;

        bool operator==(const Slot &other) const
        {
            return count == other.count && name == other.name;
        }
    };

    Slot &slotAt(int design, int slot);
    const Slot &slotAt(int design, int slot) const;
    // A name to hold: a view of m_text where name lies within it, else a copy.
    QByteArray held(QByteArrayView name) const;

    // Record order of the prize file: design by design, slot by slot.
    std::array<Slot, RecordCount> m_slots {};
    // Never changed once set, so the names that are views of it stay valid as long as it does:
    // a copy of the table shares it, and every view lives in a slot.
    QByteArray m_text;
};

} // namespace tessaron
