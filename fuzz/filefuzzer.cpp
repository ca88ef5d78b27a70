#include "format/prizefileformat.h"
#include "format/prizetable.h"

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

} // namespace

// The whole prize file. A file the reader refuses leaves the table as it was, with an error that
// names a line and a record; a file it accepts the writer writes as a file that reads back as the
// same table, and writing that table again gives the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString fileName = QStringLiteral("Data.ini");
    const QByteArray input
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    PrizeTable before;
    before.storeEntry(PrizeTable::LastDesign, PrizeTable::LastSlot, QByteArray("before"));
    PrizeTable table = before;
    if (const auto error = PrizeFileFormat::decode(input, table, fileName)) {
        if (table != before)
            fail("a refused file changed the table");
        if (error->line() < 1 || error->record() < 1 || error->record() > PrizeTable::RecordCount)
            fail("an error named no line or no record");
        return 0;
    }
    const QByteArray written = PrizeFileFormat::encode(table);
    PrizeTable readBack;
    if (PrizeFileFormat::decode(written, readBack, fileName))
        fail("the writer's own file did not read back");
    if (readBack != table)
        fail("the written file read back as another table");
    if (PrizeFileFormat::encode(readBack) != written)
        fail("writing the table again gave other bytes");
    return 0;
}
