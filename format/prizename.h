#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tessaron {

// Whether the prize file keeps a new name that the user typed, and if not, why; for a name it
// keeps, the bytes to store. The name entry asks this before it stores a name, so that every name
// it accepts loads back the same: a name the file keeps is not empty, holds no double quote (the
// file's own quotes), no line break and no NUL, and nothing else that code page 932 cannot write
// and read back as itself, and its bytes are at most MaxTypedNameBytes. The characters that input
// methods type where Windows types another (Cp932Codec::asWindowsTypes) are stored as the ones
// Windows types.
struct NameCheck
{
    // A prize name is a few words, of which the name entry shows about eight full-width
    // characters: 127 full-width or 255 half-width characters are more than enough to type.
    static constexpr qsizetype MaxTypedNameBytes = 255;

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
    // The name's bytes in the file: what to store (Keepable), or how many there are (TooLong).
    QByteArray bytes;

    bool keepable() const { return verdict == Verdict::Keepable; }
};

NameCheck checkName(QStringView name);

} // namespace tessaron
