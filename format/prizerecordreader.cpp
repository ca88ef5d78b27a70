#include "format/prizerecordreader.h"

#include "format/prizetable.h"

#include <algorithm>

namespace tessaron {

namespace {

constexpr int MaxCount = 255;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

bool holdsLineEnd(QByteArrayView text)
{
    return text.contains('\n') || text.contains('\r');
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

struct Count
{
    int value = 0;
    bool inRange = true;
    // The sign and digits as written, for the message.
    QByteArrayView number;
};

// field begins after the blanks before it.
Count parseCount(QByteArrayView field)
{
    qsizetype position = 0;
    bool negative = false;
    if (position < field.size() && (field[position] == '+' || field[position] == '-')) {
        negative = field[position] == '-';
        ++position;
    }
    const qsizetype firstDigit = position;
    int value = 0;
    while (position < field.size() && isDigit(field[position])) {
        // Held just above the range, so that any number of digits neither overflows nor wraps.
        value = std::min(value * 10 + (field[position] - '0'), MaxCount + 1);
        ++position;
    }
    Count count;
    if (position == firstDigit)
        return count;
    count.value = value;
    count.inRange = value <= MaxCount && !(negative && value > 0);
    count.number = field.first(position);
    return count;
}

QString messageNumber(QByteArrayView number)
{
    constexpr qsizetype Shown = 24;
    if (number.size() <= Shown)
        return QString::fromLatin1(number);
    return QString::fromLatin1(number.first(Shown)) + QStringLiteral("…");
}

QString recordsNeeded()
{
    return QStringLiteral("（記録は %1 件必要です）").arg(PrizeTable::RecordCount);
}

} // namespace

PrizeRecordReader::PrizeRecordReader(QByteArrayView text, const QString &fileName)
    : m_text(text)
    , m_fileName(fileName)
{
    // Some editors put a UTF-8 byte order mark first.
    if (m_text.startsWith("\xEF\xBB\xBF"))
        m_position = 3;
    m_firstNul = m_text.indexOf('\0');
}

std::optional<PrizeFileError> PrizeRecordReader::read(Record &record)
{
    ++m_record;
    if (auto error = readName(record.name))
        return error;
    return readCount(record.count);
}

std::optional<PrizeFileError> PrizeRecordReader::readName(QByteArrayView &name)
{
    beginField();
    if (auto error = faultBeforeName())
        return error;
    if (auto error = m_text[m_position] == '"' ? readQuotedName(name) : readBareName(name))
        return error;
    return endField();
}

// What stands where a name should begin and begins none: the end of the text, a byte order mark.
std::optional<PrizeFileError> PrizeRecordReader::faultBeforeName() const
{
    using Kind = PrizeFileError::Kind;
    if (m_position == m_text.size()) {
        return fault(Kind::Truncated, m_line,
                     (m_text.isEmpty() ? QStringLiteral("ファイルが空です")
                                       : QStringLiteral("景品名の前でファイルが終わっています"))
                         + recordsNeeded());
    }
    // Byte order marks are no Shift_JIS; one that stands where a name begins also sets that name
    // apart from the one the writer would write there.
    const QByteArrayView rest = m_text.sliced(m_position);
    if (rest.startsWith("\xFF\xFE") || rest.startsWith("\xFE\xFF")) {
        return fault(
            Kind::NotShiftJis, m_line,
            QStringLiteral("UTF-16 のバイト順マーク（FF FE か FE FF）があります。UTF-16 で"
                           "保存されたファイルは読めません。Shift_JIS で保存し直してください"));
    }
    if (rest.startsWith("\xEF\xBB\xBF")) {
        return fault(
            Kind::NotShiftJis, m_line,
            QStringLiteral("UTF-8 のバイト順マーク（EF BB BF）がファイルの先頭以外にあります"));
    }
    return std::nullopt;
}

// m_position is at the opening quote. The record is read strictly where it can be: its name ends
// at the first closing quote. Only where that reading fails does the name hold double quotes, as
// the writer writes such a name: the whole record's line but for the quote before it and the
// quote, comma and count after it.
std::optional<PrizeFileError> PrizeRecordReader::readQuotedName(QByteArrayView &name)
{
    using Kind = PrizeFileError::Kind;
    const qsizetype start = m_position + 1;
    const qsizetype end = m_text.indexOf('"', start);
    if (end < 0) {
        m_position = m_text.size();
        return fault(Kind::UnclosedQuote, m_fieldLine,
                     QStringLiteral("景品名を始める引用符 \" を閉じる引用符がありません"));
    }
    if (!readsStrictly(end)) {
        if (const auto countStart = countOfQuotedLine(end)) {
            name = m_text.sliced(start, *countStart - 2 - start);
            // The comma before the count is the field's separator.
            m_position = *countStart - 1;
            return std::nullopt;
        }
    }
    name = m_text.sliced(start, end - start);
    // Line ends between quotes are rare; counted only where there are any.
    if (holdsLineEnd(name))
        m_line += lineEndsIn(name);
    m_position = end + 1;
    skipBlanks();
    if (m_position < m_text.size() && !isSeparator(m_text[m_position])) {
        return fault(Kind::TextAfterQuote, m_line,
                     QStringLiteral("景品名を閉じる引用符 \" の後に、区切りの前に余分な文字が"
                                    "あります"));
    }
    return std::nullopt;
}

// Whether the record whose quoted name closes first at firstClose reads by the plain rule: blanks
// and a separator (or the end of the text) after the closing quote, and no double quote in the
// count that follows.
//     "",4,"",5,"n6",6   -> "",4 reads so: the name is empty, whatever the line holds after it
//     "12"インチ",1      -> no: インチ follows the closing quote
//     "a",5",3           -> no: the count 5" holds a double quote
bool PrizeRecordReader::readsStrictly(qsizetype firstClose) const
{
    qsizetype position = firstClose + 1;
    while (position < m_text.size() && isBlank(m_text[position]))
        ++position;
    if (position == m_text.size())
        return true;
    if (!isSeparator(m_text[position]))
        return false;
    if (m_text[position] == '\r' && position + 1 < m_text.size() && m_text[position + 1] == '\n')
        ++position;
    ++position;
    while (position < m_text.size() && !isSeparator(m_text[position])) {
        if (m_text[position] == '"')
            return false;
        ++position;
    }
    return true;
}

// Where the count begins when the line of the quoted name that begins at m_position and whose
// first closing quote is at firstClose has the writer's shape for a name holding double quotes:
// the rest of the line is more of the name, a double quote, a comma and only digits.
//     "12"インチ",1     -> the name 12"インチ, the count 1
//     "a",5",3          -> the name a",5, the count 3
std::optional<qsizetype> PrizeRecordReader::countOfQuotedLine(qsizetype firstClose) const
{
    qsizetype lineEnd = firstClose + 1;
    while (lineEnd < m_text.size() && m_text[lineEnd] != '\r' && m_text[lineEnd] != '\n')
        ++lineEnd;
    // A name that ends at its first closing quote, or a closing quote on another line.
    const QByteArrayView afterClose = m_text.sliced(firstClose + 1, lineEnd - firstClose - 1);
    if (!afterClose.contains('"')
        || holdsLineEnd(m_text.sliced(m_position, firstClose - m_position)))
        return std::nullopt;
    // The digits end where the line does, and begin after the quote that afterClose holds at the
    // latest, so the two bytes before them lie after the first closing quote.
    qsizetype countStart = lineEnd;
    while (isDigit(m_text[countStart - 1]))
        --countStart;
    if (countStart == lineEnd || m_text[countStart - 1] != ',' || m_text[countStart - 2] != '"')
        return std::nullopt;
    return countStart;
}

// A name without quotes, which the writer never writes: it runs to the separator, without the
// blanks before it.
std::optional<PrizeFileError> PrizeRecordReader::readBareName(QByteArrayView &name)
{
    const qsizetype start = m_position;
    skipToSeparator();
    qsizetype end = m_position;
    while (end > start && isBlank(m_text[end - 1]))
        --end;
    name = m_text.sliced(start, end - start);
    if (name.isEmpty()) {
        return fault(PrizeFileError::Kind::EmptyName, m_line,
                     QStringLiteral("景品名の欄が空です。空行か、重なった改行があります"
                                    "（空の景品名は \"\" と書きます）"));
    }
    return std::nullopt;
}

std::optional<PrizeFileError> PrizeRecordReader::readCount(quint8 &count)
{
    using Kind = PrizeFileError::Kind;
    beginField();
    if (m_position == m_text.size()) {
        return fault(Kind::Truncated, m_line,
                     QStringLiteral("獲得数の前でファイルが終わっています") + recordsNeeded());
    }
    const qsizetype start = m_position;
    skipToSeparator();
    const QByteArrayView field = m_text.sliced(start, m_position - start);
    if (field.contains('"')) {
        return fault(Kind::QuoteInCount, m_line,
                     QStringLiteral("獲得数の欄に引用符 \" があります。項目の並びがずれています"));
    }
    const Count parsed = parseCount(field);
    if (!parsed.inRange) {
        return fault(Kind::CountOutOfRange, m_line,
                     QStringLiteral("獲得数 %1 が 0～%2 の範囲にありません")
                         .arg(messageNumber(parsed.number), QString::number(MaxCount)));
    }
    count = quint8(parsed.value);
    return endField();
}

void PrizeRecordReader::beginField()
{
    m_fieldStart = m_position;
    m_fieldLine = m_line;
    skipBlanks();
}

void PrizeRecordReader::skipBlanks()
{
    while (m_position < m_text.size() && isBlank(m_text[m_position]))
        ++m_position;
}

void PrizeRecordReader::skipToSeparator()
{
    while (m_position < m_text.size() && !isSeparator(m_text[m_position]))
        ++m_position;
}

// The field has been read up to its separator or the end of the text: takes the separator.
std::optional<PrizeFileError> PrizeRecordReader::endField()
{
    if (m_firstNul >= 0 && m_firstNul < m_position)
        return nulFault();
    if (m_position == m_text.size())
        return std::nullopt;
    const char separator = m_text[m_position++];
    if (separator == ',')
        return std::nullopt;
    if (separator == '\r' && m_position < m_text.size() && m_text[m_position] == '\n')
        ++m_position;
    ++m_line;
    return std::nullopt;
}

// Where a NUL byte lies among what has been read, it is what went wrong: in UTF-16 text the
// quotes, commas and line ends that the reader stumbles over are the NUL's neighbours.
PrizeFileError PrizeRecordReader::fault(PrizeFileError::Kind kind, int line,
                                        const QString &reason) const
{
    if (m_firstNul >= 0 && m_firstNul <= m_position)
        return nulFault();
    return PrizeFileError(kind, m_fileName, line, m_record, reason);
}

PrizeFileError PrizeRecordReader::nulFault() const
{
    const int line
        = m_fieldLine + lineEndsIn(m_text.sliced(m_fieldStart, m_firstNul - m_fieldStart));
    return PrizeFileError(PrizeFileError::Kind::NotShiftJis, m_fileName, line, m_record,
                          QStringLiteral("NUL バイト（00）があります。UTF-16 などで保存された"
                                         "ファイルは読めません。Shift_JIS で保存し直してください"));
}

} // namespace tessaron
