#include "prizes/cp932codec.h"
#include "prizes/prizefileformat.h"
#include "prizes/prizename.h"
#include "prizes/prizerecordreader.h"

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
    QString name;
    quint8 count = 0;
};

const QString FileName = QStringLiteral("Data.ini");

// Reads records up to the first error, as the table would hold them.
std::vector<Entry> readRecords(QByteArrayView text, Cp932Codec &codec,
                               std::optional<PrizeFileError> &error)
{
    std::vector<Entry> entries;
    PrizeRecordReader reader(text, FileName);
    PrizeRecordReader::Record record;
    while (!(error = reader.read(record)))
        entries.push_back({codec.decode(record.name), record.count});
    return entries;
}

QByteArray write(const std::vector<Entry> &entries, Cp932Codec &codec)
{
    QByteArray text;
    for (const Entry &entry : entries)
        PrizeFileFormat::appendRecord(text, codec.encode(entry.name), entry.count);
    return text;
}

bool sameEntries(const std::vector<Entry> &a, const std::vector<Entry> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].count != b[i].count)
            return false;
    }
    return true;
}

} // namespace

// The record reader on a few records, no whole file needed. Whatever records it reads before
// its first error, the writer writes as records that read back as the same names and counts,
// up to the end of the text, and writing those again gives the same bytes. The input read as
// UTF-16 text is a name that the table holds: its record reads back as one record unless its
// bytes are too many or hold a NUL; and for the name entry's rule, a name it keeps reads back as
// itself in as many bytes as it counted, and a name too long for it is too long for the reader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Cp932Codec codec;
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));

    std::optional<PrizeFileError> error;
    const std::vector<Entry> entries = readRecords(input, codec, error);
    if (error->line() < 1 || error->record() != int(entries.size()) + 1)
        fail("an error named no line or another record than the one being read");
    const QByteArray written = write(entries, codec);
    const std::vector<Entry> readBack = readRecords(written, codec, error);
    if (error->kind() != PrizeFileError::Kind::Truncated || !sameEntries(readBack, entries))
        fail("the written records read back as other records");
    if (write(readBack, codec) != written)
        fail("writing the records again gave other bytes");

    const QString name
        = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    const QByteArray bytes = codec.encode(name);
    QByteArray record;
    PrizeFileFormat::appendRecord(record, bytes, 1);
    const std::vector<Entry> kept = readRecords(record, codec, error);
    // Whatever name the table holds, its record reads back as one record, unless the file cannot
    // hold the name at all.
    const bool holdable = bytes.size() <= PrizeFileFormat::MaxNameBytes && !bytes.contains('\0');
    if (holdable != (kept.size() == 1 && error->kind() == PrizeFileError::Kind::Truncated))
        fail("a name's record read back against its length and NUL bytes");
    const NameCheck check = checkName(name);
    if (check.keepable() && (kept.size() != 1 || kept[0].name != name))
        fail("a name that the rule keeps did not read back");
    if ((check.keepable() || check.verdict == NameCheck::Verdict::TooLong)
        && record.size() != check.bytes + 6) {
        fail("the name rule counted other bytes than the writer wrote");
    }
    if (check.verdict == NameCheck::Verdict::TooLong
        && error->kind() != PrizeFileError::Kind::NameTooLong) {
        fail("a name too long for the rule was not too long for the reader");
    }
    return 0;
}
