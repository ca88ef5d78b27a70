#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <vector>

struct UConverter;

namespace tessaron {

// Names in the prize file are code page 932 (Shift_JIS as Windows writes it), converted by ICU's
// "windows-31j" converter, which follows the Windows mapping: ① is 87 40, 髙 is FB FC, ～ is 81 60
// and 5C is the backslash. Its round-trip mappings are read out of ICU once, so that a name in the
// usual spellings decodes by look-up and a name is checked before ICU encodes it; whatever else
// a name holds goes through ICU itself.
//
// Decoding never loses a byte, so that a file survives a load and save untouched. Bytes that would
// not come back as themselves when their character is encoded again decode as escape code points,
// one per byte: byte b becomes the lone surrogate U+DC00 + b (b is 80 to FF), much like Python's
// "surrogateescape". That covers bytes that are not code page 932 at all (80, A0, FD to FF, a lead
// byte without a valid trail byte, an unassigned pair's lead byte) and the spellings that Windows
// reads but never writes, e.g. the NEC-selected IBM extensions ED40 to EEFC (EE E0 reads as 髙,
// which is written FB FC) and 87 90 (≒, written 81 E0). Both bytes of such a spelling are kept
// as they are; a trail byte below 80 is its ASCII character.
//     61 62        -> "ab"
//     87 40 FB FC  -> "①髙"
//     EE E0        -> "\uDCEE\uDCE0"   (髙 in a spelling that Windows never writes)
//     81 20        -> "\uDC81 "         (a lead byte without its trail byte)
//     FA 4A        -> "\uDCFAJ"         (Ⅰ in the IBM row, written 87 54)
//
// Encoding writes each character's Windows bytes and "?" for a character that has none (😀, a
// zero-width space, a lone surrogate), as Windows does; never the converter's own substitute FC FC.
// Escape code points are written back as their bytes when the whole name reads back as the same
// text, which holds for every name that was decoded from a file; otherwise they too become "?".
class Cp932Codec
{
public:
    Cp932Codec();
    ~Cp932Codec();
    Cp932Codec(const Cp932Codec &) = delete;
    Cp932Codec &operator=(const Cp932Codec &) = delete;

    QString decode(QByteArrayView bytes);
    QByteArray encode(QStringView text);
    // Appends the bytes of text to out.
    void encode(QStringView text, QByteArray &out);

    // True when every character of text has a code page 932 spelling that reads back as that same
    // character, so the file can keep the text as it is.
    static bool canEncode(QStringView text);

private:
    // Appends ICU's bytes for text; false, with out as it was, where a character has no mapping.
    bool appendStrictly(QStringView text, QByteArray &out);

    QString decodeInRuns(QByteArrayView bytes);
    void appendRun(QString &text, QByteArrayView bytes, QStringView characters,
                   const int32_t *offsets);
    QByteArray encodeKeepingEscapes(QStringView text);
    QByteArray encodeCharacterwise(QStringView text);

    UConverter *m_converter = nullptr;
    // Buffers reused from name to name, so that a name costs no allocation beyond its own.
    std::vector<char16_t> m_units;
    std::vector<int32_t> m_offsets;
};

} // namespace tessaron
