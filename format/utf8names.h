#pragma once

#include "format/prizetable.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <variant>

namespace tessaron {

// A prize file that an editor saved as UTF-8 (the default of Linux editors) reads as a table all
// the same, its names turned to nonsense in code page 932: "ルビー" is E3 83 AB E3 83 93 E3 83 BC,
// shown as 繝ｫ繝薙繝ｼ. Such a file is told by its text, which is valid UTF-8 holding bytes beyond
// ASCII; its names can be read as UTF-8 and kept in code page 932, as the file should hold them.
class Utf8Names
{
public:
    // A name that code page 932 cannot hold: its record (from 1) and its text.
    struct Refusal
    {
        int record = 0;
        QString name;
    };

    // A name as UTF-8 reads it, and as code page 932 shows its bytes.
    struct Example
    {
        QString asUtf8;
        QString asCodePage932;
    };

    // Whether text, a whole prize file, is valid UTF-8 with some byte beyond ASCII: a UTF-8 byte
    // order mark first, or any name in UTF-8 that is not ASCII alone.
    static bool isUtf8Text(QByteArrayView text);
    // table, read from such a file, with each name read as UTF-8 and written in code page 932;
    // or the first name that code page 932 cannot hold.
    static std::variant<PrizeTable, Refusal> inCodePage932(const PrizeTable &table);
    // The first name of table that is not ASCII alone, both ways.
    static std::optional<Example> example(const PrizeTable &table);
};

} // namespace tessaron
