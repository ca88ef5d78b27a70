#pragma once

#include <QByteArray>
#include <QDateTime>

namespace tessaron {

// One change of the records, as the log of gains (獲得の記録) holds it: when it was made, what
// made it, which prize and how its count went. A count raised by 3 is 3 won; a prize added is
// won once; a removal or a lowered count takes back what it lowers.
struct GainEntry
{
    enum class Kind {
        Added, // a prize added (count 0 before)
        Counted, // a count changed
        Removed, // a prize removed (count 0 after)
        Renamed, // a prize's name changed; the counts are the same
        Restored, // a kept version put in the records' place, one entry per prize it changed
        Merged, // another program's changes merged in, one entry per prize they changed
    };

    QDateTime when; // UTC, to the millisecond
    Kind kind = Kind::Counted;
    int design = 0; // 0 to 31: the prize item's design
    QByteArray name; // the prize's name as its code page 932 bytes (after a rename, the new one)
    int countBefore = 0; // 0 to 255
    int countAfter = 0; // 0 to 255

    int won() const { return countAfter - countBefore; }
    friend bool operator==(const GainEntry &a, const GainEntry &b)
    {
        return a.when == b.when && a.kind == b.kind && a.design == b.design && a.name == b.name
            && a.countBefore == b.countBefore && a.countAfter == b.countAfter;
    }
};

} // namespace tessaron
