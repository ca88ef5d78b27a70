/*
 * Holds the palette's layout as a fixed table of design numbers, with -1 for blank cells, and
 * works out the keyboard moves from it. Reading order walks the table row by row and skips blanks.
 * Up and Down pick the design in the row above or below whose column's left edge is nearest the
 * current column's. moveFrom finds the design's cell first, and returns the design unchanged when
 * the grid lacks it or a move would leave the grid.
 */
#include "board/palettegrid.h"

#include <cstdlib>

namespace tessaron {

namespace {

constexpr int NoDesign = -1;
// A cell without a design, named short so that the grid below reads like the palette.
constexpr int xx = NoDesign;
// clang-format off
constexpr int Grid[PaletteGrid::Rows][PaletteGrid::Columns] = {
    { 0,  1,  2,  3,  4,  6},
    { 5,  7, xx, xx, xx, xx},
    {24, 37, 21, 35, xx, xx},
    {31, 23, 12, 18, xx, xx},
    { 9, 10, 30, 19, 33, 32},
    {17, 29, 28, xx, xx, xx},
    {13, 26, xx, xx, xx, xx},
    {22, 27, 11, 34, 36, xx},
    {16, 25, 14, 38, 39, xx},
    {15, xx, xx, xx, xx, xx},
    { 8, 20, xx, xx, xx, xx},
};
// clang-format on

struct Cell
{
    int row;
    int column;
};

// Linear search over the table; gives the first cell holding the number.
std::optional<Cell> cellOf(int design)
{
    for (int row = 0; row < PaletteGrid::Rows; ++row) {
        for (int column = 0; column < PaletteGrid::Columns; ++column) {
            if (Grid[row][column] == design)
                return Cell {row, column};
        }
    }
    return std::nullopt;
}

// The design in a row whose left edge lies nearest to a left edge; the leftmost of two as near.
int nearestInRow(int row, int left)
{
    // nearest starts as NoDesign, so the first design in the row is taken whatever its distance. A
    // later one replaces it only when strictly nearer, which keeps the leftmost on a tie. Every
    // row's first column holds a design, so no row of this table gives NoDesign.
    int nearest = NoDesign;
    int distance = 0;
    for (int column = 0; column < PaletteGrid::Columns; ++column) {
        const int design = Grid[row][column];
        const int to = std::abs(PaletteGrid::Lefts[column] - left);
        // From 6 (column 5, left 3240) down to row 1: 5 at 240 is 3000 away, and 7 at 840 is 2400
        // away, so the result is 7.
        if (design != NoDesign && (nearest == NoDesign || to < distance)) {
            nearest = design;
            distance = to;
        }
    }
    return nearest;
}

} // namespace

// row and column must lie within Rows and Columns; the table is indexed without a check.
std::optional<int> PaletteGrid::designAt(int row, int column)
{
    const int design = Grid[row][column];
    return design == NoDesign ? std::nullopt : std::optional<int>(design);
}

QList<int> PaletteGrid::readingOrder()
{
    QList<int> order;
    for (const auto &row : Grid) {
        for (int design : row) {
            if (design != NoDesign)
                order.append(design);
        }
    }
    return order;
}

int PaletteGrid::moveFrom(int design, Move move)
{
    const auto cell = cellOf(design);
    if (!cell)
        return design;
    const QList<int> order = readingOrder();
    // at is the position in reading order. value(at ± 1, design) falls back to the design at
    // either end, so Next from 20 and Previous from 0 stay put.
    const int at = int(order.indexOf(design));
    switch (move) {
    case Move::Next:
        return order.value(at + 1, design);
    case Move::Previous:
        return order.value(at - 1, design);
    case Move::First:
        return order.first();
    case Move::Last:
        return order.last();
    case Move::Up:
        // From 7 (row 1, column 1, left 840) up: 1 stands at 840 in row 0, at distance 0.
        return cell->row > 0 ? nearestInRow(cell->row - 1, Lefts[cell->column]) : design;
    case Move::Down:
        return cell->row < Rows - 1 ? nearestInRow(cell->row + 1, Lefts[cell->column]) : design;
    }
    return design;
}

} // namespace tessaron
