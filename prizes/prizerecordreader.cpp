/*
 * Reads prize records, each a name field followed by a count field, from the raw bytes of a text
 * file, moving one position forward and stopping at the first fault with a PrizeFileError that
 * gives the file, line and record. read calls readName and then readCount. Each field opens with
 * beginField, which notes where and on which line it began, and closes with endField, which takes
 * the comma or line end and counts lines. A quoted name keeps any commas and line ends inside its
 * quotes. A NUL byte at or before the reading position replaces any other fault with nulFault.
 */
#include "prizes/prizerecordreader.h"

#include "prizes/prizefileformat.h"
#include "prizes/prizetable.h"

#include <algorithm>

namespace tessaron {

namespace {

// The largest count a quint8 holds; parseCount clamps at one above it, so any larger number reads
// as out of range.
constexpr int MaxCount = 255;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isSeparator(char c)
{
    return c == ',' || c == '\r' || c == '\n';
}

bool holdsLineEnd(QByteArrayView text)
{
    return text.contains('\n') || text.contains('\r');
}

// A '\n' always counts, and a '\r' counts only when no '\n' follows it, so "\r\n" is one line end:
// "a\r\nb\rc\n" gives 3.
int lineEndsIn(QByteArrayView text)
{
    int lineEnds = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++lineEnds;
    }
    return lineEnds;
}

// With no digits the defaults stand, so the field reads as 0 and in range.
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
    // At most one leading sign is taken; only the sign and digits are read, and nothing after the
    // last digit is looked at.
    if (position < field.size() && (field[position] == '+' || field[position] == '-')) {
        negative = field[position] == '-';
        ++position;
    }
    const qsizetype firstDigit = position;
    int value = 0;
    // For "300": 3, then 30, then min(300, 256) = 256, which is out of range. "-0" stays in range,
    // while "-5" does not.
    while (position < field.size() && field[position] >= '0' && field[position] <= '9') {
        // Held just above the range, so that any number of digits neither overflows nor wraps.
        value = std::min(value * 10 + (field[position] - '0'), MaxCount + 1);
        ++position;
    }
    Count count;
    // Reached for "", "+" or "abc": count keeps value 0 and inRange true.
    if (position == firstDigit)
        return count;
    count.value = value;
    count.inRange = value <= MaxCount && !(negative && value > 0);
    count.number = field.first(position);
    return count;
}

// Keeps at most the first 24 bytes and adds an ellipsis, so that a field of thousands of digits
// stays short in the message.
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
    // Looked up once. The result is -1 when the text holds no NUL, and endField and fault compare
    // it with the position.
    m_firstNul = m_text.indexOf('\0');
}

std::optional<PrizeFileError> PrizeRecordReader::read(Record &record)
{
    // Incremented before reading, so that faults name the record being read.
    ++m_record;
    if (auto error = readName(record.name))
        return error;
    return readCount(record.count);
}

std::optional<PrizeFileError> PrizeRecordReader::readName(QByteArrayView &name)
{
    using Kind = PrizeFileError::Kind;
    beginField();
    // Only blanks were left. An empty text gets its own message.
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
    if (rest.startsWith('"')) {
        const qsizetype start = m_position + 1;
        const qsizetype end = m_text.indexOf('"', start);
        // Moving to the end makes fault report any NUL in the text; the fault names the line where
        // the quote opened.
        if (end < 0) {
            m_position = m_text.size();
            return fault(Kind::UnclosedQuote, m_fieldLine,
                         QStringLiteral("景品名を始める引用符 \" を閉じる引用符がありません"));
        }
        // Quotes are not escaped: the name ends at the next '"'.
        name = m_text.sliced(start, end - start);
        // Line ends between quotes are rare; counted only where there are any.
        if (holdsLineEnd(name))
            m_line += lineEndsIn(name);
        m_position = end + 1;
        skipBlanks();
        // After the closing quote only blanks may stand before the separator or the end.
        if (m_position < m_text.size() && !isSeparator(m_text[m_position])) {
            return fault(Kind::TextAfterQuote, m_line,
                         QStringLiteral("景品名を閉じる引用符 \" の後に、区切りの前に余分な文字が"
                                        "あります（\" を含む景品名は引用符で囲まずに書きます）"));
        }
    } else {
        const qsizetype start = m_position;
        skipToSeparator();
        qsizetype end = m_position;
        // beginField already skipped the leading blanks; the trailing ones are trimmed here.
        while (end > start && isBlank(m_text[end - 1]))
            --end;
        name = m_text.sliced(start, end - start);
        // A blank line or "\r\n\n" puts the position on a separator at once, which gives an empty
        // name.
        if (name.isEmpty()) {
            return fault(Kind::EmptyName, m_line,
                         QStringLiteral("景品名の欄が空です。空行か、重なった改行があります"
                                        "（空の景品名は \"\" と書きます）"));
        }
    }
    if (name.size() > PrizeFileFormat::MaxNameBytes) {
        // Reported at the line where the field began, since a quoted name may run over several
        // lines.
        return fault(Kind::NameTooLong, m_fieldLine,
                     QStringLiteral("景品名が %1 バイトあり、上限の %2 バイトを超えています")
                         .arg(name.size())
                         .arg(PrizeFileFormat::MaxNameBytes));
    }
    return endField();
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
    // Checked before parsing, because parseCount would read a field that holds only a quote as 0.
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
    // inRange guarantees 0 to 255 here.
    count = quint8(parsed.value);
    return endField();
}

void PrizeRecordReader::beginField()
{
    // Noted before the blanks are skipped, so that nulFault can count lines from the field's first
    // byte.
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
    // Only a NUL before the separator counts, that is, one inside the field just read.
    if (m_firstNul >= 0 && m_firstNul < m_position)
        return nulFault();
    // No separator to take; a further read then reports Truncated.
    if (m_position == m_text.size())
        return std::nullopt;
    const char separator = m_text[m_position++];
    if (separator == ',')
        return std::nullopt;
    // A lone '\r' also ends a line.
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
    // Unlike endField, this includes the byte the reader stopped on, which may be the NUL itself.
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
