#include "format/cp932codec.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tessaron;

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "code page fuzzer: %s\n", what);
    std::abort();
}

// Whether text is whole UTF-16: every surrogate stands in a pair.
bool isWholeUtf16(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

} // namespace

// The input is read twice: as a name's bytes in a file, which decode to whole text for the screen,
// at most one unit a byte; and as UTF-16 text that a user typed, which encodes to at most two
// bytes a unit and, when canEncode() promises it, decodes back to the same text, also after the
// characters that input methods type have become those Windows types.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = Cp932Codec::decode(bytes);
    if (decoded.size() > bytes.size() || !isWholeUtf16(decoded))
        fail("a name's bytes did not decode to whole text of at most one unit a byte");

    const QString text
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const QByteArray encoded = Cp932Codec::encode(text);
    if (encoded.size() > 2 * text.size())
        fail("a text encoded to more than two bytes a unit");
    if (Cp932Codec::canEncode(text) && Cp932Codec::decode(encoded) != text)
        fail("a text that canEncode() accepts did not read back");
    const QString typed = Cp932Codec::asWindowsTypes(text);
    if (typed.size() != text.size()
        || (Cp932Codec::canEncode(typed) && Cp932Codec::decode(Cp932Codec::encode(typed)) != typed))
        fail("what Windows types for a text did not read back");
    return 0;
}
