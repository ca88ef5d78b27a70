#pragma once

#include <QList>
#include <QString>

namespace tessaron {

class PrizeTable;

// One named entry of a design's prize list.
struct NamedPrize
{
    int design = 0;
    int slot = 0;
    QString name;
    quint8 count = 0;

    bool operator==(const NamedPrize &other) const
    {
        return design == other.design && slot == other.slot && count == other.count
            && name == other.name;
    }
};

// Every named prize of the table, design by design from 8 to 39 and slot by slot; the free slots
// among them are left out.
QList<NamedPrize> namedPrizes(const PrizeTable &table);

// A name as people read it: each lone surrogate becomes U+FFFD, the replacement character. Those
// are the escape code points that stand for bytes of the prize file that are not code page 932
// (Cp932Codec), which no font draws and no other program reads.
//     "ab\uDC81c"  -> "ab\uFFFDc"
QString readableName(const QString &name);

} // namespace tessaron
