#include "prizes/prizefileformat.h"

#include "prizes/cp932codec.h"
#include "prizes/prizetable.h"

#include <QByteArrayView>

#include <algorithm>
#include <cstring>

namespace tessaron {

namespace {

constexpr int MaxCount = 255;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool endsField(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

int lineEndsIn(QByteArrayView text)
{
    int lineEnds = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lineEnds;
    }
    return lineEnds;
}

struct Field
{
    QByteArrayView value;
    // Where the field begins, counted from 1.
    int line = 0;
};

// Splits the file's text into fields by the reading rules of PrizeFileFormat.
class FieldReader
{
public:
    enum class Result { Read, EndOfText, UnclosedQuote };

    explicit FieldReader(QByteArrayView text)
        : m_text(text)
    {
        if (m_text.startsWith("\xEF\xBB\xBF"))
            m_position = 3;
    }

    int line() const { return m_line; }

    Result read(Field &field)
    {
        while (m_position < m_text.size() && isBlank(m_text[m_position]))
            ++m_position;
        if (m_position == m_text.size())
            return Result::EndOfText;
        field.line = m_line;
        if (m_text[m_position] == '"') {
            const qsizetype start = m_position + 1;
            const void *closing = std::memchr(m_text.data() + start, '"', m_text.size() - start);
            if (!closing)
                return Result::UnclosedQuote;
            const qsizetype end = static_cast<const char *>(closing) - m_text.data();
            field.value = m_text.sliced(start, end - start);
            // Line ends between quotes are rare; counted only where there are any.
            if (std::memchr(field.value.data(), '\n', field.value.size())
                || std::memchr(field.value.data(), '\r', field.value.size())) {
                m_line += lineEndsIn(field.value);
            }
            m_position = end + 1;
            while (m_position < m_text.size() && !endsField(m_text[m_position]))
                ++m_position;
        } else {
            const qsizetype start = m_position;
            while (m_position < m_text.size() && !endsField(m_text[m_position]))
                ++m_position;
            qsizetype end = m_position;
            while (end > start && isBlank(m_text[end - 1]))
                --end;
            field.value = m_text.sliced(start, end - start);
        }
        skipFieldEnd();
        return Result::Read;
    }

private:
    void skipFieldEnd()
    {
        if (m_position == m_text.size())
            return;
        const char end = m_text[m_position++];
        if (end == ',')
            return;
        if (end == '\r' && m_position < m_text.size() && m_text[m_position] == '\n')
            ++m_position;
        ++m_line;
    }

    QByteArrayView m_text;
    qsizetype m_position = 0;
    int m_line = 1;
};

struct Count
{
    int value = 0;
    bool inRange = true;
    // The sign and digits as written, for the message.
    QByteArrayView number;
};

Count parseCount(QByteArrayView field)
{
    qsizetype position = 0;
    while (position < field.size() && isBlank(field[position]))
        ++position;
    const qsizetype start = position;
    bool negative = false;
    if (position < field.size() && (field[position] == '+' || field[position] == '-')) {
        negative = field[position] == '-';
        ++position;
    }
    const qsizetype firstDigit = position;
    int value = 0;
    while (position < field.size() && field[position] >= '0' && field[position] <= '9') {
        // Held just above the range, so that any number of digits neither overflows nor wraps.
        value = std::min(value * 10 + (field[position] - '0'), MaxCount + 1);
        ++position;
    }
    Count count;
    if (position == firstDigit)
        return count;
    count.value = value;
    count.inRange = value <= MaxCount && !(negative && value > 0);
    count.number = field.sliced(start, position - start);
    return count;
}

QString messageNumber(QByteArrayView number)
{
    constexpr qsizetype Shown = 24;
    if (number.size() <= Shown)
        return QString::fromLatin1(number);
    return QString::fromLatin1(number.first(Shown)) + QStringLiteral("…");
}

// The end of a record after its name: quote, comma, count, line end.
void appendRecordEnd(QByteArray &text, quint8 count)
{
    char end[8] = {'"', ','};
    int length = 2;
    if (count >= 100)
        end[length++] = char('0' + count / 100);
    if (count >= 10)
        end[length++] = char('0' + count / 10 % 10);
    end[length++] = char('0' + count % 10);
    end[length++] = '\r';
    end[length++] = '\n';
    text.append(end, length);
}

} // namespace

QByteArray PrizeFileFormat::encode(const PrizeTable &table)
{
    Cp932Codec codec;
    QByteArray text;
    // Most records of a player's file are free slots, 6 bytes each; names make it grow.
    text.reserve(PrizeTable::RecordCount * 8);
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
            text += '"';
            codec.encode(table.name(design, slot), text);
            appendRecordEnd(text, table.count(design, slot));
        }
    }
    return text;
}

std::optional<PrizeFileError> PrizeFileFormat::decode(const QByteArray &text, PrizeTable &table,
                                                      const QString &fileName)
{
    const QString recordsNeeded
        = QStringLiteral("（記録は %1 件必要です）").arg(PrizeTable::RecordCount);
    Cp932Codec codec;
    FieldReader reader(text);
    PrizeTable loaded;
    Field field;
    for (int record = 0; record < PrizeTable::RecordCount; ++record) {
        const int design = PrizeTable::FirstDesign + record / PrizeTable::SlotCount;
        const int slot = record % PrizeTable::SlotCount;
        const int recordNumber = record + 1;
        const auto failure = [&](PrizeFileError::Kind kind, int line, const QString &reason) {
            return PrizeFileError(kind, fileName, line, recordNumber, reason);
        };

        switch (reader.read(field)) {
        case FieldReader::Result::EndOfText:
            return failure(PrizeFileError::Kind::Truncated, reader.line(),
                           (text.isEmpty() ? QStringLiteral("ファイルが空です")
                                           : QStringLiteral("景品名の前でファイルが終わっています"))
                               + recordsNeeded);
        case FieldReader::Result::UnclosedQuote:
            return failure(PrizeFileError::Kind::UnclosedQuote, field.line,
                           QStringLiteral("景品名を始める引用符 \" を閉じる引用符がありません"));
        case FieldReader::Result::Read:
            break;
        }
        const QString name = codec.decode(field.value);

        switch (reader.read(field)) {
        case FieldReader::Result::EndOfText:
            return failure(PrizeFileError::Kind::Truncated, reader.line(),
                           QStringLiteral("獲得数の前でファイルが終わっています") + recordsNeeded);
        case FieldReader::Result::UnclosedQuote:
            return failure(PrizeFileError::Kind::UnclosedQuote, field.line,
                           QStringLiteral("獲得数を始める引用符 \" を閉じる引用符がありません"));
        case FieldReader::Result::Read:
            break;
        }
        const Count count = parseCount(field.value);
        if (!count.inRange) {
            return failure(PrizeFileError::Kind::CountOutOfRange, field.line,
                           QStringLiteral("獲得数 %1 が 0～%2 の範囲にありません")
                               .arg(messageNumber(count.number), QString::number(MaxCount)));
        }

        loaded.storeEntry(design, slot, name);
        loaded.setCount(design, slot, quint8(count.value));
    }
    table = std::move(loaded);
    return std::nullopt;
}

} // namespace tessaron
