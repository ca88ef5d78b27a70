#include "format/cp932codec.h"
#include "format/prizefileformat.h"
#include "format/prizename.h"
#include "format/prizerecordreader.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace tessaron;

namespace {

void fail(const char *what)
{
    std::fprintf(stderr, "record fuzzer: %s\n", what);
    std::abort();
}

struct Entry
{
    QByteArray name;
    quint8 count = 0;

    bool operator==(const Entry &other) const { return name == other.name && count == other.count; }
};

const QString FileName = QStringLiteral("Data.ini");

// Reads records up to the first error, as the table would hold them.
std::vector<Entry> readRecords(QByteArrayView text, std::optional<PrizeFileError> &error)
{
    std::vector<Entry> entries;
    PrizeRecordReader reader(text, FileName);
    PrizeRecordReader::Record record;
    while (!(error = reader.read(record)))
        entries.push_back({record.name.toByteArray(), record.count});
    return entries;
}

QByteArray write(const std::vector<Entry> &entries)
{
    QByteArray text;
    for (const Entry &entry : entries)
        PrizeFileFormat::appendRecord(text, entry.name, entry.count);
    return text;
}

} // namespace

// The record reader on a few records, no whole file needed. Whatever records it reads before
// its first error, the writer writes as records that read back as the same names and counts,
// up to the end of the text, and writing those again gives the same bytes. The input is also a
// name's bytes: its record as the writer writes it reads back as that one name, mended where it
// holds both a double quote and a line end, unless it holds a NUL (which no file gives). And
// read as UTF-16 text, a name the entry's rule keeps is stored as the bytes it counted, whose
// record reads back as them and shows the name as Windows types it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));

    std::optional<PrizeFileError> error;
    const std::vector<Entry> entries = readRecords(input, error);
    if (error->line() < 1 || error->record() != int(entries.size()) + 1)
        fail("an error named no line or another record than the one being read");
    const QByteArray written = write(entries);
    const std::vector<Entry> readBack = readRecords(written, error);
    if (error->kind() != PrizeFileError::Kind::Truncated || readBack != entries)
        fail("the written records read back as other records");
    if (write(readBack) != written)
        fail("writing the records again gave other bytes");

    if (!input.contains('\0')) {
        const QByteArray written = PrizeFileFormat::writesAsItIs(input)
            ? input.toByteArray()
            : PrizeFileFormat::mended(input);
        const std::vector<Entry> named = readRecords(write({{input.toByteArray(), 7}}), error);
        if (named.size() != 1 || named[0].name != written || named[0].count != 7)
            fail("a name's record did not read back as that name");
    }

    const QString name
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const NameCheck check = checkName(name);
    if (check.keepable()) {
        const std::vector<Entry> kept = readRecords(write({{check.bytes, 1}}), error);
        if (kept.size() != 1 || kept[0].name != check.bytes
            || Cp932Codec::decode(kept[0].name) != Cp932Codec::asWindowsTypes(name)) {
            fail("a name that the rule keeps did not read back");
        }
    }
    return 0;
}
