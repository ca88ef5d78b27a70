#pragma once

#include "format/prizetable.h"
#include "format/textpieces.h"

#include <QByteArray>

namespace tessaron {

// The text of the prize file as the writer writes it (PrizeFileFormat), in pieces: each name is a
// view of the table's own bytes, and only the quotes, commas, counts and line ends around them are
// made, so that a table of long names is written without a copy of them. It keeps a copy of the
// table, which shares the names' bytes, so its pieces stay valid whatever becomes of the table it
// was made of, on whichever thread it is written.
class PrizeFileText
{
public:
    explicit PrizeFileText(const PrizeTable &table);
    PrizeFileText(const PrizeFileText &) = delete;
    PrizeFileText &operator=(const PrizeFileText &) = delete;
    PrizeFileText(PrizeFileText &&) = default;
    PrizeFileText &operator=(PrizeFileText &&) = default;

    const TextPieces &pieces() const { return m_pieces; }
    // The whole text in one piece.
    QByteArray bytes() const;
    // Whether the text is these bytes.
    bool isText(QByteArrayView bytes) const;

private:
    PrizeTable m_table;
    // The bytes between the names, and the few names the writer mends.
    QByteArray m_frames;
    TextPieces m_pieces;
};

} // namespace tessaron
