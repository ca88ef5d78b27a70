/*
 * Turns every panel's face into the text FacesText describes, and reads such text back into faces.
 * write always puts out the first line, then each face followed by a space, or by a newline after
 * the last face of a row. read splits the text into lines, then each row into single-space words,
 * and checks the count at each level. Each word goes to faceIn, which takes only "-1" or a number
 * that plainNumber accepts and that lies below the design count.
 */
#include "board/facestext.h"

#include "format/plainnumber.h"

#include <QByteArrayView>
#include <QList>

namespace tessaron {

namespace {

constexpr QByteArrayView FirstLine = "tessaron-board 1";

// "-1", or a design without a leading zero: "0" to "39".
std::optional<int> faceIn(QByteArrayView word)
{
    if (word == "-1")
        return Board::FaceDown;
    const auto design = plainNumber(word, 2);
    // A word that plainNumber refuses, or a number from DesignCount up, is no face, and so the
    // whole board is refused.
    if (!design || *design >= Board::DesignCount)
        return std::nullopt;
    return design;
}

} // namespace

QByteArray FacesText::write(const Board::Faces &faces)
{
    QByteArray text = FirstLine.toByteArray() + '\n';
    for (int panel = 0; panel < Board::PanelCount; ++panel) {
        text += QByteArray::number(faces[panel]);
        // The separator after the last face of a row is a newline, not a space, so no line ends in
        // a space and the text ends in LF. With 5 columns, panel 4 has (4 + 1) % 5 == 0 and is
        // followed by '\n'.
        text += (panel + 1) % Board::PanelColumns == 0 ? '\n' : ' ';
    }
    return text;
}

std::optional<Board::Faces> FacesText::read(const QByteArray &text)
{
    // Chopping the one final LF lets split give exactly one piece per line. A second trailing LF
    // would leave an empty last line, and the line count check below refuses it.
    if (!text.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = text.chopped(1).split('\n');
    constexpr int Rows = Board::PanelCount / Board::PanelColumns;
    if (lines.size() != 1 + Rows || lines.front() != FirstLine)
        return std::nullopt;
    Board::Faces faces;
    for (int row = 0; row < Rows; ++row) {
        // split keeps empty pieces, so a double, leading or trailing space either changes the word
        // count or yields an empty word that faceIn refuses.
        const QList<QByteArray> words = lines.at(1 + row).split(' ');
        if (words.size() != Board::PanelColumns)
            return std::nullopt;
        for (int column = 0; column < Board::PanelColumns; ++column) {
            const auto face = faceIn(words.at(column));
            if (!face)
                return std::nullopt;
            // Faces are stored row by row, the same order write puts them out.
            faces[row * Board::PanelColumns + column] = *face;
        }
    }
    return faces;
}

} // namespace tessaron
