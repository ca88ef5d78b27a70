#pragma once

#include <QString>

#include <optional>

namespace tessaron {

// Why the prize file cannot keep a name that the user typed.
struct NameRefusal
{
    enum class Reason {
        // An empty name marks a free slot: the entry would be a gap in the list.
        Empty,
        // The file's names stand between double quotes, with no way to write one inside.
        DoubleQuote,
        // A record is one line.
        LineBreak,
        // A character with no code page 932 spelling that reads back as itself.
        Unencodable,
    };

    Reason reason;
    // The first character that the file cannot keep (a surrogate pair whole), for Unencodable.
    QString character;
};

// Nothing when the prize file can keep name and read it back unchanged:
//     "景品①, ｱｲｳ"  -> nothing
//     ""             -> Empty
//     "7\"sword"     -> DoubleQuote
//     "cake🍰"       -> Unencodable, "🍰"
std::optional<NameRefusal> checkPrizeName(const QString &name);

} // namespace tessaron
