#include "prizes/cp932codec.h"
#include "prizes/prizefileformat.h"
#include "prizes/prizetable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace tessaron;

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "prize file fuzzer: %s\n", what);
    std::abort();
}

bool anyNameHoldsQuote(const PrizeTable &table)
{
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
            if (table.name(design, slot).contains(QLatin1Char('"')))
                return true;
        }
    }
    return false;
}

} // namespace

// The input is read both as one name and as a whole prize file. Besides the sanitizers' own
// checks: any bytes decode to a name that encodes to those bytes again, and whatever the reader
// accepts, the writer writes as a file that reads back as the same table (unless a name holds a
// double quote, which the format cannot keep) and writes the same bytes again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));

    Cp932Codec codec;
    if (codec.encode(codec.decode(input)) != input)
        fail("a name's bytes did not survive decoding and encoding");

    PrizeTable table;
    if (PrizeFileFormat::decode(input, table, QStringLiteral("Data.ini")))
        return 0;
    const QByteArray written = PrizeFileFormat::encode(table);
    PrizeTable readBack;
    if (PrizeFileFormat::decode(written, readBack, QStringLiteral("Data.ini")))
        fail("the writer's own file did not read back");
    if (anyNameHoldsQuote(table))
        return 0;
    if (readBack != table)
        fail("the written file read back as another table");
    if (PrizeFileFormat::encode(readBack) != written)
        fail("writing the table again gave other bytes");
    return 0;
}
