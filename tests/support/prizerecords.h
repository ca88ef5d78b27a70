#pragma once

#include <QByteArray>

// The record of prize design `design` (8 to 39), slot `slot` (0 to 40) in the bytes of a Data.ini,
// without its line end. The file holds 41 records for each prize design in turn, one to a line:
// design 12, slot 1 is on line (12 - 8) * 41 + 1 + 1 = 166.
inline QByteArray prizeRecord(const QByteArray &file, int design, int slot)
{
    constexpr int FirstDesign = 8;
    constexpr int SlotsPerDesign = 41;
    QByteArray line = file.split('\n').value((design - FirstDesign) * SlotsPerDesign + slot);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}
