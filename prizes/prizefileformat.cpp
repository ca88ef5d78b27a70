/*
 * Turns a prize table into the file's text and back. encode walks every design and slot in file
 * order and appends one record for each. decode reads the same number of records, in the same
 * order, into a fresh table.
 */
#include "prizes/prizefileformat.h"

#include "prizes/cp932codec.h"
#include "prizes/prizerecordreader.h"

namespace tessaron {

namespace {

// True when the name's bytes, written without quotes, read back as the same bytes.
bool readsBackUnquoted(QByteArrayView name)
{
    // Adding ",0" makes a complete one-record text, so the reader parses the name exactly as it
    // would within a file.
    const QByteArray record = name.toByteArray() + ",0";
    PrizeRecordReader reader(record, QString());
    PrizeRecordReader::Record read;
    return !reader.read(read) && read.name == name;
}

} // namespace

QByteArray PrizeFileFormat::encode(const PrizeTable &table)
{
    Cp932Codec codec;
    QByteArray text;
    // Most records of a player's file are free slots, 6 bytes each; names make it grow.
    text.reserve(PrizeTable::RecordCount * 8);
    QByteArray name;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
            name.clear();
            codec.encode(table.name(design, slot), name);
            appendRecord(text, name, table.count(design, slot));
        }
    }
    return text;
}

void PrizeFileFormat::appendRecord(QByteArray &text, QByteArrayView name, quint8 count)
{
    if (!name.contains('"')) {
        text += '"';
        text += name;
        text += '"';
    } else if (readsBackUnquoted(name)) {
        text += name;
    } else {
        text += '"';
        for (const char byte : name)
            text += byte == '"' ? '?' : byte;
        text += '"';
    }
    // Six bytes hold the longest ending, ",255" followed by CR LF.
    char end[6] = {','};
    int length = 1;
    if (count >= 100)
        end[length++] = char('0' + count / 100);
    // For a count of 205 this digit is 0: once the count reaches 100, the tens digit is written
    // even when it is zero.
    if (count >= 10)
        end[length++] = char('0' + count / 10 % 10);
    end[length++] = char('0' + count % 10);
    end[length++] = '\r';
    end[length++] = '\n';
    text.append(end, length);
}

std::optional<PrizeFileError> PrizeFileFormat::decode(const QByteArray &text, PrizeTable &table,
                                                      const QString &fileName)
{
    Cp932Codec codec;
    PrizeRecordReader reader(text, fileName);
    PrizeRecordReader::Record record;
    PrizeTable loaded;
    for (int index = 0; index < PrizeTable::RecordCount; ++index) {
        if (auto error = reader.read(record))
            return error;
        // Record 100 is design 8 + 100 / 41 = 10, slot 100 % 41 = 18.
        const int design = PrizeTable::FirstDesign + index / PrizeTable::SlotCount;
        const int slot = index % PrizeTable::SlotCount;
        loaded.storeEntry(design, slot, codec.decode(record.name));
        loaded.setCount(design, slot, record.count);
    }
    // The table is replaced only after every record has been read, so an error midway leaves it
    // untouched.
    table = std::move(loaded);
    return std::nullopt;
}

} // namespace tessaron
