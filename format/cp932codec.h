#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tessaron {

// Names in the prize file are code page 932 (Shift_JIS as Windows writes it), converted by ICU's
// "windows-31j" converter, which follows the Windows mapping: ① is 87 40, 髙 is FB FC, ～ is 81 60
// and 5C is the backslash. The file keeps a name as its bytes; text is what the screen shows of
// them and what the user types.
//
// Decoding reads every spelling that Windows reads, the ones it never writes too, and shows a byte
// that begins no character as U+FFFD, the replacement character. It is for the screen only: a
// name's bytes are never made again from its text, so every byte survives a load and save.
//     61 62        -> "ab"
//     87 40 FB FC  -> "①髙"
//     EE E0        -> "髙"        (the NEC-selected row, which Windows reads but never writes)
//     87 90        -> "≒"        (written 81 E0)
//     41 80 42     -> "A\uFFFDB" (80 is no character)
//
// Encoding is for typed text: each character becomes the bytes Windows writes for it, and a
// character without them "?", as Windows does; never the converter's own substitute FC FC.
class Cp932Codec
{
public:
    static QString decode(QByteArrayView bytes);
    static QByteArray encode(QStringView text);

    // True when every character of text has a code page 932 spelling that reads back as that same
    // character, so the file can keep the text as it is.
    static bool canEncode(QStringView text);

    // The text with each character that Japanese input methods on Linux type where Windows types
    // a character of this code page replaced by the character Windows types:
    //     〜 U+301C -> ～ U+FF5E    − U+2212 -> － U+FF0D    — U+2014 -> ― U+2015
    //     ‖ U+2016 -> ∥ U+2225    ¢ U+00A2 -> ￠ U+FFE0    £ U+00A3 -> ￡ U+FFE1
    //     ¬ U+00AC -> ￢ U+FFE2
    // They are the JIS and the Windows readings of the same bytes (81 60, 81 7C, 81 5C, 81 61,
    // 81 91, 81 92, 81 CA), so the name is the one the user meant on either system.
    static QString asWindowsTypes(QStringView text);
};

} // namespace tessaron
