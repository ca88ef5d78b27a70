#pragma once

#include <QList>

#include <array>
#include <optional>

namespace tessaron {

// The palette's grid inside the board's frame: which design stands in each cell, with the places of
// its columns and rows in twips, and the keyboard's ways through it.
//
// Reading order runs along a row from the left, then on to the next row down, as the grid stands
// on screen: 0 1 2 3 4 6, 5 7, 24 37 21 35, … 8 20. Up and down go to the nearest design by left
// edge in the row above or below: from 6 (the last of the top row) down to 7, from 7 up to 1.
class PaletteGrid
{
public:
    static constexpr int Rows = 11;
    static constexpr int Columns = 6;
    static constexpr std::array<int, Columns> Lefts {240, 840, 1440, 2040, 2640, 3240};
    static constexpr std::array<int, Rows> Tops {360,  1080, 1800, 2400, 3000, 3600,
                                                 4200, 4800, 5400, 6000, 6600};

    enum class Move { Next, Previous, Up, Down, First, Last };

    // The design in a cell; none for a blank cell.
    static std::optional<int> designAt(int row, int column);
    // Every design, in reading order.
    static QList<int> readingOrder();
    // The design a move leads to from a design; the design itself where the grid ends (Next from
    // the last, Up from the top row).
    static int moveFrom(int design, Move move);
};

} // namespace tessaron
