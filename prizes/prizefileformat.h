#pragma once

#include "prizes/prizefileerror.h"
#include "prizes/prizetable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tessaron {

// The text of the prize file, without the file itself.
//
// The writer gives exactly 1312 records, one a line: designs 8 to 39, slots 0 to 40 within each,
// so record r (from 0) is design 8 + r / 41, slot r % 41. A record is the name in code page 932
// exactly as stored, between double quotes, then a comma, the count in decimal digits (no sign, no
// leading zero, 0 for zero) and CR LF. Nothing comes before the first record or after the last
// line end. A name that holds a double quote (only an unquoted name in a file brings one) is
// written without quotes around it, byte for byte, so that it reads back the same:
//     "①番くじ",7<CR><LF>
//     "",0<CR><LF>
//     特大"くま",2<CR><LF>
//
// The reader takes the text as a stream of 2624 fields, name, count, name, count ... so that the
// lines may break anywhere between fields:
//     text      = [UTF-8 byte order mark] field, 2623 times (separator field), then anything
//     separator = blanks, a comma or one line end (CR LF, LF or a lone CR), blanks
//     blanks    = any number of spaces and tabs
//     name      = '"' any bytes but '"' '"'
//               | one or more bytes but comma, CR and LF, beginning with neither '"' nor a byte
//                 order mark; blanks around it are not part of the name
//     count     = any bytes but '"', comma, CR and LF
// - A quoted name may hold commas and line ends; an unquoted one may hold double quotes.
// - A name is at most MaxNameBytes bytes, and a file at most MaxFileBytes.
// - A count is the sign and digits that begin its field; what follows them is ignored, and a
//   field with no digits reads 0. Below 0 or above 255 it is an error, however many digits.
// - Whatever follows the 2624th field is not read.
// - The file is refused, naming the line, where its fields no longer line up: an empty unquoted
//   name (a blank line, a doubled line end), text after a closing quote (the doubled quote of a
//   spreadsheet), a double quote in a count, a quote that nothing closes, the end of the text
//   before the 2624th field. So is a UTF-16 file: a byte order mark FF FE or FE FF where a name
//   begins, or a NUL byte anywhere before the end of the 2624th field (which ASCII in UTF-16
//   always has); and a UTF-8 byte order mark where a name begins, other than the file's first.
// Names decode as Cp932Codec describes, so bytes that are not code page 932 are kept, not refused.
//     the text (alone)              reads as
//     "ab",7                        ab 7
//      "a b" , 7 pieces             a b 7        blanks between fields, text after the digits
//     ab c  ,007                    ab c 7       an unquoted name, leading zeros
//     ab"c,+3                       ab"c 3       written back as ab"c,3
//     "a,b",x                       a,b 0        a count with no number
//     "a<CR><LF>b",3                a<CR><LF>b 3
//     "a"<LF>3                      a 3          a record over two lines
//     "a""b",3                      refused: text after the closing quote
//     "ab"x,3                       refused: text after the closing quote
//     "a","3"                       refused: a double quote in the count
//     "a",3<CR><CR><LF>"b",4        refused on line 2: an empty name
//     "a",3<CR><LF><CR><LF>"b",4    refused on line 2: an empty name
//     "a",256                       refused: the count lies outside 0 to 255
//     "a,3                          refused: no quote closes the name
class PrizeFileFormat
{
public:
    // The longest name the file keeps, in its bytes: 127 full-width or 255 half-width characters.
    // A prize name is a few words, of which the name entry shows about eight full-width
    // characters; no real one comes near this, and a list lays out a name of this length at once.
    static constexpr qsizetype MaxNameBytes = 255;
    // The longest record the writer writes: a quoted name of MaxNameBytes, ",255" and CR LF.
    static constexpr qsizetype LongestRecordBytes = 1 + MaxNameBytes + 1 + 4 + 2;
    // 1312 such records make 345,056 bytes. A file edited by hand may hold as much again around
    // its fields: blanks, leading zeros, text after a count or after the last record.
    static constexpr qsizetype MaxFileBytes = 2 * PrizeTable::RecordCount * LongestRecordBytes;

    static QByteArray encode(const PrizeTable &table);

    // Appends one record as the writer writes it; name is the name's code page 932 bytes. A name
    // holding a double quote that an unquoted field could not give back (it begins with a quote,
    // a blank or a byte order mark, ends with a blank, holds a comma or a line end) is written
    // between quotes, its quotes as "?", like any character the file cannot keep.
    static void appendRecord(QByteArray &text, QByteArrayView name, quint8 count);

    // Reads text into table. On error the table is left as it was; fileName only names the file
    // in the message. The size limit is the file's to check, before it reads.
    static std::optional<PrizeFileError> decode(const QByteArray &text, PrizeTable &table,
                                                const QString &fileName);
};

} // namespace tessaron
