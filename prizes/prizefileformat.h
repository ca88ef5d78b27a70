#pragma once

#include "prizes/prizefileerror.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace tessaron {

class PrizeTable;

// The text of the prize file, without the file itself.
//
// The writer gives exactly 1312 records, one a line: designs 8 to 39, slots 0 to 40 within each,
// so record r (from 0) is design 8 + r / 41, slot r % 41. A record is a double quote, the name in
// code page 932 exactly as stored, a double quote, a comma, the count in decimal digits (no sign,
// no leading zero, 0 for zero), then CR LF. Nothing comes before the first record or after the
// last line end:
//     "①番くじ",7<CR><LF>
//     "",0<CR><LF>
// No escaping: a name holding a double quote cannot be read back whole (see checkPrizeName()).
//
// The reader takes the text as a stream of 2624 fields, name, count, name, count ... so it does
// not depend on where the lines break:
// - a comma or a line end (CR LF, LF or a lone CR) ends a field; spaces and tabs before a field
//   are skipped;
// - a field that begins with a double quote runs to the next double quote, line ends and commas
//   included, and the quotes are not part of it; characters between the closing quote and the
//   end of the field are ignored ("ab"x,3 reads the name ab);
// - any other field runs to the next comma or line end, less the spaces and tabs that end it,
//   so an unquoted name reads as written (ab,3 reads ab);
// - a count is the sign and decimal digits that begin its field (quoted or not), and what follows
//   them is ignored: " 7 ", "+7", "007" and "7 pieces" read 7; a field with no digits reads 0;
//   a count below 0 or above 255 is an error, however many digits it has;
// - a UTF-8 byte order mark at the very start (left by some editors) is skipped;
// - whatever follows the 2624th field is ignored; a file that ends before it is an error, and so
//   is a quote that no other quote closes.
// Names decode as Cp932Codec describes, so bytes that are not code page 932 are kept, not refused.
class PrizeFileFormat
{
public:
    static QByteArray encode(const PrizeTable &table);

    // Reads text into table. On error the table is left as it was; fileName only names the file
    // in the message.
    static std::optional<PrizeFileError> decode(const QByteArray &text, PrizeTable &table,
                                                const QString &fileName);
};

} // namespace tessaron
