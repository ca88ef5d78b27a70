#pragma once

#include "format/prizefileerror.h"
#include "format/prizetable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace tessaron {

// The text of the prize file, without the file itself.
//
// The writer gives exactly 1312 records, one a line: designs 8 to 39, slots 0 to 40 within each,
// so record r (from 0) is design 8 + r / 41, slot r % 41. A record is the name's bytes exactly as
// stored, between double quotes, then a comma, the count in decimal digits (no sign, no leading
// zero, 0 for zero) and CR LF. Nothing comes before the first record or after the last line end.
// A name's double quotes are written as they are, as the earlier Windows program wrote them:
//     "①番くじ",7<CR><LF>
//     "",0<CR><LF>
//     "12"インチ",2<CR><LF>
//
// The reader takes the text as a stream of 2624 fields, name, count, name, count ... so that the
// lines may break anywhere between fields:
//     text      = [UTF-8 byte order mark] field, 2623 times (separator field), then anything
//     separator = blanks, a comma or one line end (CR LF, LF or a lone CR), blanks
//     blanks    = any number of spaces and tabs
//     name      = '"' any bytes but '"' '"'
//               | '"' any bytes but CR and LF '"' where the rest of the line is ',' and digits
//               | one or more bytes but comma, CR and LF, beginning with neither '"' nor a byte
//                 order mark; blanks around it are not part of the name
//     count     = any bytes but '"', comma, CR and LF
// - A quoted name may hold commas and line ends; an unquoted one may hold double quotes.
// - A record is read by the first rule wherever it can be: its name ends at the first closing
//   quote, blanks and a separator follow, and the count after them holds no double quote. So a
//   line may hold several records, or a record run over several lines, as the stream rule says:
//   "a",1,"",0,"b",2 is three records however the lines break.
// - Only where that reading fails (text after the closing quote that is no separator, or a double
//   quote in the count) is the name one that holds double quotes, read as the writer wrote it:
//   where the record's line has the shape "…",digits, the name runs from the first quote to the
//   last
//   '",' of the line, and its count is the digits. A line of any other shape is refused, by the
//   first rule.
// - A name may be as long as the file has room for; a file is at most MaxFileBytes.
// - A count is the sign and digits that begin its field; what follows them is ignored, and a
//   field with no digits reads 0. Below 0 or above 255 it is an error, however many digits.
// - Whatever follows the 2624th field is not read.
// - The file is refused, naming the line, where its fields no longer line up: an empty unquoted
//   name (a blank line, a doubled line end), text after a closing quote on a line of another
//   shape, a double quote in a count, a quote that nothing closes, the end of the text before the
//   2624th field. So is a UTF-16 file: a byte order mark FF FE or FE FF where a name begins, or a
//   NUL byte anywhere before the end of the 2624th field (which ASCII in UTF-16 always has); and a
//   UTF-8 byte order mark where a name begins, other than the file's first.
// Names are kept as their bytes, whatever they are; Cp932Codec shows them.
//     the text (alone)              reads as
//     "ab",7                        ab 7
//      "a b" , 7 pieces             a b 7        blanks between fields, text after the digits
//     ab c  ,007                    ab c 7       an unquoted name, leading zeros
//     ab"c,+3                       ab"c 3       written back as "ab"c",3
//     "a,b",x                       a,b 0        a count with no number
//     "a<CR><LF>b",3                a<CR><LF>b 3
//     "a"<LF>3                      a 3          a record over two lines
//     "",4,"",5,"n6",6              "" 4, "" 5, n6 6   three records on one line
//     "12"インチ",1                 12"インチ 1  a name holding a double quote
//     ""x",1                        "x 1
//     "a",5",3                      a",5 3
//     "a""b",3                      a""b 3       (a spreadsheet's "a""b" reads the same)
//     "ab"x,3                       refused: text after the closing quote
//     "a"b",3 pieces                refused: text after the closing quote
//     "a","3"                       refused: a double quote in the count
//     "a",3<CR><CR><LF>"b",4        refused on line 2: an empty name
//     "a",3<CR><LF><CR><LF>"b",4    refused on line 2: an empty name
//     "a",256                       refused: the count lies outside 0 to 255
//     "a,3                          refused: no quote closes the name
class PrizeFileFormat
{
public:
    // The room the file has for each name, in its bytes. A name may be longer where others are
    // shorter: the earlier Windows program set no limit, and what it could write should load.
    static constexpr qsizetype RoomPerName = 65535;
    // The longest record with a name of that room: quotes, name, comma, "255" and CR LF.
    static constexpr qsizetype LongestRecordBytes = 1 + RoomPerName + 1 + 4 + 2;
    // 1312 such records: 85,992,416 bytes (82 MiB). A larger file is refused before it is read.
    static constexpr qsizetype MaxFileBytes = PrizeTable::RecordCount * LongestRecordBytes;

    // The whole text in one piece; PrizeFileText writes it without copying the names.
    static QByteArray encode(const PrizeTable &table);

    // Appends one record as the writer writes it; name is the name's bytes.
    static void appendRecord(QByteArray &text, QByteArrayView name, quint8 count);
    // Whether the writer writes a name's bytes as they are: all but a name holding a double quote
    // whose record would read back as something else: one that also holds a line end, or one
    // whose record reads by the plain rule as a shorter name ("a",7,"b" is two records), which no
    // file gives and the name entry refuses. Such a name has its quotes written as "?" (mended),
    // so that the file still reads back.
    static bool writesAsItIs(QByteArrayView name);
    static QByteArray mended(QByteArrayView name);
    // What follows a name in its record: the closing quote, the comma, the count and CR LF.
    static void appendAfterName(QByteArray &text, quint8 count);

    // Reads text into table. On error the table is left as it was; fileName only names the file
    // in the message. The size limit is the file's to check, before it reads. The table keeps
    // text, whose bytes its names are (PrizeTable::ofText).
    static std::optional<PrizeFileError> decode(const QByteArray &text, PrizeTable &table,
                                                const QString &fileName);
};

} // namespace tessaron
