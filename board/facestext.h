#pragma once

#include "board/board.h"

#include <QByteArray>

#include <optional>

namespace tessaron {

// The board's faces as text, the way the board is kept between runs: a first line that names the
// format and its version, then the 20 faces, one row of the board to a line, each face a design
// (0 to 39) or -1 for a panel face down, separated by single spaces; every line ends in LF:
//     tessaron-board 1
//     -1 12 -1 -1 -1
//     -1 -1 -1 12 -1
//     -1 -1 -1 -1 -1
//     -1 -1 -1 7 39
// Reading is strict: any other byte anywhere, another version, a missing or extra face or line,
// or a number written another way ("07", "+7", "40") reads as no board.
class FacesText
{
public:
    // Longer than any board's text; a larger file is none.
    static constexpr qint64 Largest = 256;

    static QByteArray write(const Board::Faces &faces);
    static std::optional<Board::Faces> read(const QByteArray &text);
};

} // namespace tessaron
