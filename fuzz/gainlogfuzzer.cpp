#include "gains/gainlogtext.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tessaron;

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "gain log fuzzer: %s\n", what);
    std::abort();
}

} // namespace

// Any bytes as a log of gains: read strictly, a log either says why it does not read or gives
// entries that write back to the very bytes of its whole lines, and what lies after them is only a
// torn last line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const GainLogReading reading = readGainLog(bytes);
    if (reading.damage) {
        if (!reading.entries.isEmpty() || reading.damage->line < 1)
            fail("a damaged log gave entries, or no line of its damage");
        return 0;
    }
    if (reading.wholeSize > bytes.size() || bytes.sliced(reading.wholeSize).contains('\n'))
        fail("the torn end holds a whole line");
    QByteArray written = GainLogText::header();
    for (const GainEntry &entry : reading.entries) {
        const auto line = GainLogText::line(entry);
        if (!line)
            fail("an entry read cannot be written");
        written += *line;
    }
    if (written != bytes.first(reading.wholeSize))
        fail("the entries do not write back to the log's bytes");
    return 0;
}
