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

} // namespace tessaron
