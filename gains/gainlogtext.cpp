/*
 * Writes a GainEntry as one line of the log's text and reads a whole log back strictly. Each field
 * is parsed back to exactly one spelling, so a time, kind, name or number in any other spelling
 * makes a broken line. Reading stops at the first damage and reports its line number. Text after
 * the last line feed is left out of wholeSize, so a writer can cut it away.
 */
#include "gains/gainlogtext.h"

#include "format/plainnumber.h"

#include <QDate>
#include <QTime>

#include <array>
#include <cstdio>
#include <utility>

namespace tessaron {

namespace {

constexpr char Magic[] = "tessaron-gains ";
constexpr int Version = 1;
constexpr int LastDesign = 31;
constexpr int LargestCount = 255;
// "2026-12-13T01:15:00.250Z"
constexpr qsizetype TimeLength = 24;

// One word for each Kind, looked up both ways; a kind missing here makes line() write nothing for
// it.
constexpr std::array<std::pair<GainEntry::Kind, const char *>, 6> KindWords {{
    {GainEntry::Kind::Added, "added"},
    {GainEntry::Kind::Counted, "counted"},
    {GainEntry::Kind::Removed, "removed"},
    {GainEntry::Kind::Renamed, "renamed"},
    {GainEntry::Kind::Restored, "restored"},
    {GainEntry::Kind::Merged, "merged"},
}};

const char *wordOf(GainEntry::Kind kind)
{
    for (const auto &[known, word] : KindWords) {
        if (known == kind)
            return word;
    }
    return nullptr;
}

std::optional<GainEntry::Kind> kindOf(QByteArrayView word)
{
    for (const auto &[kind, known] : KindWords) {
        if (word == QByteArrayView(known))
            return kind;
    }
    return std::nullopt;
}

// count digits at from, as a number.
std::optional<int> digitsAt(QByteArrayView text, qsizetype from, qsizetype count)
{
    // count is at most 4 in every call, so the largest result is 9999 and no overflow or sign
    // needs guarding.
    int number = 0;
    for (qsizetype at = from; at < from + count; ++at) {
        const char digit = text[at];
        if (digit < '0' || digit > '9')
            return std::nullopt;
        number = number * 10 + (digit - '0');
    }
    return number;
}

QByteArray timeText(const QDateTime &when)
{
    const QDateTime utc = when.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    std::array<char, TimeLength + 1> text {};
    // line() demands years 1 to 9999, which keeps the text at exactly 24 characters: year 1 is
    // written as 0001.
    std::snprintf(text.data(), text.size(), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year(),
                  date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec());
    return QByteArray(text.data(), TimeLength);
}

// Exactly as timeText() writes it, and a time that is.
std::optional<QDateTime> timeOf(QByteArrayView field)
{
    // Any other length is rejected before digits are read, so every index below lies inside the
    // view.
    if (field.size() != TimeLength)
        return std::nullopt;
    constexpr std::array<std::pair<qsizetype, char>, 7> Separators {
        {{4, '-'}, {7, '-'}, {10, 'T'}, {13, ':'}, {16, ':'}, {19, '.'}, {23, 'Z'}}};
    for (const auto &[at, separator] : Separators) {
        if (field[at] != separator)
            return std::nullopt;
    }
    const auto year = digitsAt(field, 0, 4), month = digitsAt(field, 5, 2),
               day = digitsAt(field, 8, 2), hour = digitsAt(field, 11, 2),
               minute = digitsAt(field, 14, 2), second = digitsAt(field, 17, 2),
               msec = digitsAt(field, 20, 3);
    if (!year || !month || !day || !hour || !minute || !second || !msec)
        return std::nullopt;
    // Digits alone can still name no day, as 2026-02-30 or year 0000, or no time, as 24:00:00.000;
    // QDate and QTime reject these.
    const QDate date(*year, *month, *day);
    const QTime time(*hour, *minute, *second, *msec);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

// The name's bytes, from their one spelling: percent-encoded as the writer encodes them.
std::optional<QByteArray> nameOf(QByteArrayView field)
{
    const QByteArray spelled = field.toByteArray();
    const QByteArray name = QByteArray::fromPercentEncoding(spelled);
    // Decoding and encoding again must give the field back: "Ruby%20sword" passes, while "Ruby
    // sword" or a lowercase "%2a" comes back spelled otherwise and is refused.
    if (name.toPercentEncoding() != spelled)
        return std::nullopt;
    return name;
}

bool inRange(const GainEntry &entry)
{
    const auto isCount = [](int count) { return count >= 0 && count <= LargestCount; };
    return entry.design >= 0 && entry.design <= LastDesign && isCount(entry.countBefore)
        && isCount(entry.countAfter);
}

enum class LineFault { None, Broken, OutOfRange };

// One line without its line feed.
std::pair<GainEntry, LineFault> entryOf(QByteArrayView line)
{
    GainEntry entry;
    std::array<QByteArrayView, 6> fields;
    qsizetype from = 0;
    for (qsizetype field = 0; field < qsizetype(fields.size()); ++field) {
        // The last field runs to the end of the line, so a stray space can only land in the name,
        // where nameOf() refuses it.
        const qsizetype space
            = field + 1 < qsizetype(fields.size()) ? line.indexOf(' ', from) : line.size();
        if (space < 0)
            return {entry, LineFault::Broken};
        fields[field] = line.sliced(from, space - from);
        from = space + 1;
    }
    const auto when = timeOf(fields[0]);
    const auto kind = kindOf(fields[1]);
    const auto design = plainNumber(fields[2], 3);
    const auto before = plainNumber(fields[3], 3);
    const auto after = plainNumber(fields[4], 3);
    const auto name = nameOf(fields[5]);
    // A line whose fields all parse but hold a design or count out of range is told apart below as
    // OutOfRange.
    if (!when || !kind || !design || !before || !after || !name)
        return {entry, LineFault::Broken};
    entry.when = *when;
    entry.kind = *kind;
    entry.design = *design;
    entry.countBefore = *before;
    entry.countAfter = *after;
    entry.name = *name;
    return {entry, inRange(entry) ? LineFault::None : LineFault::OutOfRange};
}

GainLogReading damaged(GainLogDamage::Kind kind, int line)
{
    GainLogReading reading;
    reading.damage = GainLogDamage {kind, line};
    return reading;
}

} // namespace

QByteArray GainLogText::header()
{
    return Magic + QByteArray::number(Version) + '\n';
}

std::optional<QByteArray> GainLogText::line(const GainEntry &entry)
{
    const char *kind = wordOf(entry.kind);
    const QDate date = entry.when.toUTC().date();
    // The year is checked in UTC, as timeText() writes it, so a local time late in 9999 that falls
    // in year 10000 in UTC is refused.
    if (!kind || !entry.when.isValid() || date.year() < 1 || date.year() > 9999 || !inRange(entry))
        return std::nullopt;
    return timeText(entry.when) + ' ' + kind + ' ' + QByteArray::number(entry.design) + ' '
        + QByteArray::number(entry.countBefore) + ' ' + QByteArray::number(entry.countAfter) + ' '
        + entry.name.toPercentEncoding() + '\n';
}

QString GainLogDamage::text() const
{
    QString what;
    switch (kind) {
    case Kind::NoHeader:
        what = QStringLiteral("獲得の記録の形式ではありません");
        break;
    case Kind::OtherVersion:
        what = QStringLiteral("ほかの版の形式です");
        break;
    case Kind::BrokenLine:
        what = QStringLiteral("記録として読めません");
        break;
    case Kind::OutOfRange:
        what = QStringLiteral("絵柄か獲得数が範囲の外です");
        break;
    case Kind::TimeGoesBack:
        what = QStringLiteral("時刻が戻っています");
        break;
    }
    // The words hold no "%", so the second arg() fills only %2.
    return QStringLiteral("%1 行目: %2").arg(line).arg(what);
}

GainLogReading readGainLog(QByteArrayView text)
{
    const qsizetype headerEnd = text.indexOf('\n');
    const QByteArrayView magic(Magic, qsizetype(sizeof Magic - 1));
    // A text with no line feed at all has no whole header, even when it starts with the magic.
    if (headerEnd < 0 || !text.startsWith(magic))
        return damaged(GainLogDamage::Kind::NoHeader, 1);
    // The version is the rest of the first line after the magic, so anything plainNumber does not
    // read as a number is NoHeader, not OtherVersion.
    const auto version = plainNumber(text.sliced(magic.size(), headerEnd - magic.size()), 9);
    if (!version)
        return damaged(GainLogDamage::Kind::NoHeader, 1);
    if (*version != Version)
        return damaged(GainLogDamage::Kind::OtherVersion, 1);

    GainLogReading reading;
    int lineNumber = 1;
    qsizetype from = headerEnd + 1;
    // Only lines ended by a line feed are read; the torn end after the last one is skipped.
    for (qsizetype end = text.indexOf('\n', from); end >= 0; end = text.indexOf('\n', from)) {
        ++lineNumber;
        const auto [entry, fault] = entryOf(text.sliced(from, end - from));
        if (fault == LineFault::Broken)
            return damaged(GainLogDamage::Kind::BrokenLine, lineNumber);
        if (fault == LineFault::OutOfRange)
            return damaged(GainLogDamage::Kind::OutOfRange, lineNumber);
        // msecsTo gives how far back this entry is from the one before it: a step back of 1000 ms
        // reads, one of 1001 is damage, and a step forward is negative and reads.
        if (!reading.entries.isEmpty()
            && entry.when.msecsTo(reading.entries.constLast().when)
                > GainLogReading::BackwardToleranceMs)
            return damaged(GainLogDamage::Kind::TimeGoesBack, lineNumber);
        reading.entries << entry;
        from = end + 1;
    }
    // from lies just past the last line feed: a 17-byte header, one 50-byte line and 10 torn bytes
    // give 67.
    reading.wholeSize = from;
    return reading;
}

} // namespace tessaron
