#pragma once

#include <QString>
#include <QStringView>

namespace tessaron {

// Whether the prize file keeps a new name as it is, and if not, why. The name entry asks this
// before it stores a name, so that every name it accepts loads back the same: a name the file
// keeps is not empty, holds no double quote (the file's own quotes), no line break and no NUL,
// and nothing else that code page 932 cannot write and read back as itself, and its bytes in
// the file (the same bytes the writer writes) are at most PrizeFileFormat::MaxNameBytes.
struct NameCheck
{
    enum class Verdict {
        Keepable,
        Empty,
        DoubleQuote,
        LineBreak,
        // A character that code page 932 has no spelling for (😀, ¥, a lone surrogate) or NUL.
        Unwritable,
        TooLong,
    };

    Verdict verdict = Verdict::Keepable;
    // The first character that the file cannot keep, a surrogate pair whole (DoubleQuote,
    // LineBreak, Unwritable).
    QString character;
    // The name's length in the file's bytes (Keepable, TooLong).
    qsizetype bytes = 0;

    bool keepable() const { return verdict == Verdict::Keepable; }
};

NameCheck checkName(QStringView name);

} // namespace tessaron
