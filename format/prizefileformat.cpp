/*
 * Connects the prize table to its file text: encode delegates to PrizeFileText, and decode reads
 * records one by one through PrizeRecordReader into a fresh table. appendRecord writes a name as
 * it is only when reading it back would give the same bytes; otherwise its quotes become "?".
 */
#include "format/prizefileformat.h"

#include "format/prizefiletext.h"
#include "format/prizerecordreader.h"

namespace tessaron {

QByteArray PrizeFileFormat::encode(const PrizeTable &table)
{
    return PrizeFileText(table).bytes();
}

bool PrizeFileFormat::writesAsItIs(QByteArrayView name)
{
    if (!name.contains('"'))
        return true;
    if (name.contains('\r') || name.contains('\n'))
        return false;
    // Read back as the reader reads its record.
    const QByteArray record = '"' + name.toByteArray() + "\",0";
    PrizeRecordReader reader(record, {});
    PrizeRecordReader::Record read;
    return !reader.read(read) && read.name == name;
}

QByteArray PrizeFileFormat::mended(QByteArrayView name)
{
    QByteArray mended = name.toByteArray();
    mended.replace('"', '?');
    return mended;
}

void PrizeFileFormat::appendRecord(QByteArray &text, QByteArrayView name, quint8 count)
{
    text += '"';
    text += writesAsItIs(name) ? name.toByteArray() : mended(name);
    appendAfterName(text, count);
}

void PrizeFileFormat::appendAfterName(QByteArray &text, quint8 count)
{
    // Seven bytes are room for a quote, a comma, up to three digits, CR and LF. A count of 205
    // writes `",205` then CR LF, since the tens digit is written whenever the count is 10 or more.
    char after[7] = {'"', ','};
    int length = 2;
    if (count >= 100)
        after[length++] = char('0' + count / 100);
    if (count >= 10)
        after[length++] = char('0' + count / 10 % 10);
    after[length++] = char('0' + count % 10);
    after[length++] = '\r';
    after[length++] = '\n';
    text.append(after, length);
}

std::optional<PrizeFileError> PrizeFileFormat::decode(const QByteArray &text, PrizeTable &table,
                                                      const QString &fileName)
{
    PrizeRecordReader reader(text, fileName);
    PrizeRecordReader::Record record;
    // Records go into a copy, so an error at any record leaves the caller's table unchanged.
    PrizeTable loaded = PrizeTable::ofText(text);
    for (int index = 0; index < PrizeTable::RecordCount; ++index) {
        if (auto error = reader.read(record))
            return error;
        // Each design has SlotCount slots, so the index splits into a design offset (index /
        // SlotCount) and a slot (index % SlotCount).
        loaded.setSlot(PrizeTable::FirstDesign + index / PrizeTable::SlotCount,
                       index % PrizeTable::SlotCount, record.name, record.count);
    }
    table = std::move(loaded);
    return std::nullopt;
}

} // namespace tessaron
