/*
 * Detects prize files that were saved as UTF-8 and re-encodes their names to code page 932 through
 * Cp932Codec. isUtf8Text judges the raw file text, and example picks a name to show in both
 * readings. inCodePage932 builds the converted table, or stops at the first name that code page
 * 932 cannot encode.
 */
#include "format/utf8names.h"

#include "format/cp932codec.h"

#include <QStringDecoder>

#include <algorithm>

namespace tessaron {

bool Utf8Names::isUtf8Text(QByteArrayView text)
{
    // ASCII alone reads the same either way, so it is not called UTF-8.
    if (std::all_of(text.begin(), text.end(), [](char byte) { return quint8(byte) < 0x80; }))
        return false;
    // Decodes the whole text in one call. Only hasError matters; the decoded text is discarded.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString decoded = utf8.decode(text);
    return !utf8.hasError();
}

std::optional<Utf8Names::Example> Utf8Names::example(const PrizeTable &table)
{
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
            const QByteArrayView bytes = table.nameBytes(design, slot);
            if (std::any_of(bytes.begin(), bytes.end(),
                            [](char byte) { return quint8(byte) >= 0x80; })) {
                return Example {QString::fromUtf8(bytes), Cp932Codec::decode(bytes)};
            }
        }
    }
    return std::nullopt;
}

std::variant<PrizeTable, Utf8Names::Refusal> Utf8Names::inCodePage932(const PrizeTable &table)
{
    PrizeTable converted = table;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
            const QByteArrayView bytes = table.nameBytes(design, slot);
            const QString name = QString::fromUtf8(bytes);
            if (!Cp932Codec::canEncode(name)) {
                // Records count from 1 across designs: design 8 slot 0 is record 1, and design 9
                // slot 0 is record 42.
                const int record
                    = (design - PrizeTable::FirstDesign) * PrizeTable::SlotCount + slot + 1;
                return Refusal {record, name};
            }
            // Each count is kept as it was; only the name bytes change.
            converted.setSlot(design, slot, Cp932Codec::encode(name), table.count(design, slot));
        }
    }
    return converted;
}

} // namespace tessaron
