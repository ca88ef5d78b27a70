#pragma once

#include "overview/namedprizes.h"

#include <QByteArray>

namespace tessaron {

// The prizes as a CSV file that spreadsheets open as they are, also on a Japanese Windows: UTF-8
// with a byte-order mark, CR LF after every line, the header 絵柄,景品名,獲得数 and one line a
// prize: the design's Japanese name, the prize name, the count.
//
// Fields are quoted as RFC 4180 says, only where they must be (a comma, a double quote or a line
// break inside; quotes doubled). A name that a spreadsheet would run as a formula, one beginning
// with = + - @ or with a tab or a carriage return, gets a leading apostrophe, which spreadsheets
// hide. Bytes of the prize file that are not code page 932 are written as U+FFFD.
//     {12, 0, "Ruby, \"red\"", 3}  -> "剣,\"Ruby, \"\"red\"\"\",3\r\n"
//     {9, 1, "=1+1", 1}            -> "宝石,'=1+1,1\r\n"
QByteArray prizeListCsv(const QList<NamedPrize> &prizes);

} // namespace tessaron
