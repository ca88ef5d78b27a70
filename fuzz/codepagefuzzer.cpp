#include "prizes/cp932codec.h"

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

} // namespace

// The input is read twice: as a name's bytes in a file, which must decode to a text that encodes
// to the same bytes again; and as UTF-16 text, which encodes to at most two bytes a unit and, when
// canEncode() promises it, decodes back to the same text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Cp932Codec codec;
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString decoded = codec.decode(bytes);
    if (codec.encode(decoded) != bytes)
        fail("a name's bytes did not survive decoding and encoding");

    const QString text
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const QByteArray encoded = codec.encode(text);
    if (encoded.size() > 2 * text.size())
        fail("a text encoded to more than two bytes a unit");
    if (Cp932Codec::canEncode(text) && codec.decode(encoded) != text)
        fail("a text that canEncode() accepts did not read back");
    return 0;
}
