/*
 * Names, parses, orders and reads kept versions. nameOf() and stemOf() build a version's file name
 * from its kind and time. ofFileName(), ofEarlierName() and ofConflictCopy() turn names back into
 * versions, mostly through kindAndTime(). That function splits a name with a regular expression,
 * maps the kind text back through nameOf(), and reads the time digit by digit. isNewer() orders
 * versions newest first, and read() loads a version's table from its file.
 */
#include "storage/keptversion.h"

#include "format/prizefileformat.h"
#include "storage/conflictcopy.h"
#include "storage/filestamp.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <fcntl.h>

namespace tessaron {

namespace {

// The same pattern writes names in stemOf() and fixes the digit positions that timeOfName() reads.
const QString TimeFormat = QStringLiteral("yyyyMMdd-HHmmss");

// Backup is left out, so a folder name beginning "backup-" is not read as a version.
constexpr std::array NamedKinds {
    KeptVersion::Kind::Opened,      KeptVersion::Kind::Changed,
    KeptVersion::Kind::Damaged,     KeptVersion::Kind::BeforeRestore,
    KeptVersion::Kind::BeforeMerge, KeptVersion::Kind::Unfinished,
    KeptVersion::Kind::Replaced,    KeptVersion::Kind::ConflictCopy,
};

std::optional<KeptVersion::Kind> kindNamed(const QString &name)
{
    // Compares with what nameOf() gives, so the text read back is the text written.
    for (const auto kind : NamedKinds) {
        if (KeptVersion::nameOf(kind) == name)
            return kind;
    }
    // The journal of saves in place kept a cut-off save's bytes under this name before.
    if (name == QLatin1String("after"))
        return KeptVersion::Kind::Unfinished;
    return std::nullopt;
}

// The local time that "YYYYMMDD-HHMMSS" names, as QDateTime::fromString() reads it with
// TimeFormat: invalid for no such date or time. Read digit by digit, for fromString() takes tens of
// microseconds a name, and a folder may hold thousands of versions.
QDateTime timeOfName(QStringView digits)
{
    // Offsets follow "YYYYMMDD-HHMMSS": the dash at index 8 is skipped, so the time starts at 9.
    const auto number = [digits](int from, int count) {
        int value = 0;
        for (const QChar digit : digits.mid(from, count))
            value = value * 10 + (digit.unicode() - u'0');
        return value;
    };
    // QDate and QTime are invalid for values such as month 13 or hour 24, so "20261332-101500"
    // gives an invalid time.
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    const QTime time(number(9, 2), number(11, 2), number(13, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

struct Named
{
    KeptVersion::Kind kind;
    QDateTime time;
    int number;
};

// "<kind>-YYYYMMDD-HHMMSS", then "-N" for the Nth of its second.
std::optional<Named> kindAndTime(const QString &text)
{
    // The kind allows dashes because names such as "before-merge" hold them:
    // "before-merge-20261213-101500-2" gives "before-merge", the time digits, and 2.
    static const QRegularExpression shape(
        QStringLiteral("^([a-z-]+)-(\\d{8}-\\d{6})(?:-(\\d{1,2}))?$"));
    const QRegularExpressionMatch match = shape.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto kind = kindNamed(match.captured(1));
    const QDateTime time = timeOfName(match.capturedView(2));
    if (!kind || !time.isValid())
        return std::nullopt;
    // No "-N" means the first of its second, number 1.
    const int number = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
    return Named {*kind, time, number};
}

} // namespace

QString KeptVersion::nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Opened:
        return QStringLiteral("opened");
    case Kind::Changed:
        return QStringLiteral("changed");
    case Kind::Damaged:
        return QStringLiteral("damaged");
    case Kind::BeforeRestore:
        return QStringLiteral("before-restore");
    case Kind::BeforeMerge:
        return QStringLiteral("before-merge");
    case Kind::Unfinished:
        return QStringLiteral("pending");
    case Kind::Replaced:
        return QStringLiteral("replaced");
    case Kind::Backup:
        return QStringLiteral("backup");
    case Kind::ConflictCopy:
        return QStringLiteral("conflict");
    }
    return {};
}

bool KeptVersion::isNewer(const KeptVersion &one, const KeptVersion &other)
{
    // True when one sorts before other. Equal times fall to the number, then to modified; where
    // both modified values are 0, neither is newer.
    if (one.time != other.time)
        return one.time > other.time;
    if (one.number != other.number)
        return one.number > other.number;
    return one.modified > other.modified;
}

// A link at a version's name, which another user may put beside the file, could lead anywhere: the
// file is opened without following it (O_NOFOLLOW), as listing takes no link for a version.
std::optional<PrizeTable> KeptVersion::read() const
{
    // A damaged file is kept as raw bytes and never reads as a table.
    if (kind == Kind::Damaged)
        return std::nullopt;
    const auto bytes = FileStamp::bytesIn(AT_FDCWD, path);
    PrizeTable table;
    // A file over MaxFileBytes is refused before decoding; any error from decode() also gives
    // none.
    if (!bytes || bytes->size() > PrizeFileFormat::MaxFileBytes
        || PrizeFileFormat::decode(*bytes, table, path)) {
        return std::nullopt;
    }
    return table;
}

QString KeptVersion::stemOf(Kind kind, const QDateTime &when)
{
    return nameOf(kind) + QLatin1Char('-') + when.toString(TimeFormat);
}

std::optional<KeptVersion> KeptVersion::ofFileName(const QString &folder, const QString &fileName)
{
    // chopped() takes ".ini" off, so kindAndTime() sees "changed-20261213-101500-2".
    if (!fileName.endsWith(suffix()))
        return std::nullopt;
    const auto named = kindAndTime(fileName.chopped(suffix().size()));
    if (!named)
        return std::nullopt;
    // modified, size and inode stay 0, unknown.
    return KeptVersion {folder + QLatin1Char('/') + fileName, named->kind, named->time,
                        named->number};
}

std::optional<KeptVersion> KeptVersion::ofEarlierName(const QString &target, const QString &path)
{
    const QFileInfo file(path);
    const QString prefix = QFileInfo(target).fileName() + QLatin1Char('.');
    const QString name = file.fileName();
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QString rest = name.mid(prefix.size());
    // lastModified() is in milliseconds; multiplying by a million gives the nanoseconds that
    // modified holds.
    const qint64 modified = file.lastModified().toMSecsSinceEpoch() * 1000000;
    // These two names carry no time, so the file's own modification time is the version's time and
    // its number is 1.
    if (rest == QLatin1String("tessaron-bak"))
        return KeptVersion {path, Kind::Opened, file.lastModified(), 1, modified, file.size()};
    if (rest == QLatin1String("bak"))
        return KeptVersion {path, Kind::Backup, file.lastModified(), 1, modified, file.size()};
    // Names beside the file have no ".ini": "Data.ini.pending-20261213-101500" gives Unfinished.
    // Other kinds' names are not taken here.
    for (const auto kind : {Kind::Changed, Kind::Unfinished, Kind::Replaced}) {
        if (!rest.startsWith(nameOf(kind) + QLatin1Char('-')))
            continue;
        if (const auto named = kindAndTime(rest))
            return KeptVersion {path, kind, named->time, named->number, modified, file.size()};
    }
    return std::nullopt;
}

std::optional<KeptVersion> KeptVersion::ofConflictCopy(const QString &target, const QString &path)
{
    const QFileInfo file(path);
    const auto named = conflictCopyName(file.fileName(), QFileInfo(target).fileName());
    if (!named)
        return std::nullopt;
    return KeptVersion {path,
                        Kind::ConflictCopy,
                        named->timeOfCopy(file.lastModified()),
                        1,
                        file.lastModified().toMSecsSinceEpoch() * 1000000,
                        file.size()};
}

bool KeptVersion::liesBeside(const QString &target) const
{
    // absolutePath() resolves no links, so a folder reached by another spelling or through a link
    // does not match.
    return QFileInfo(path).absolutePath() == QFileInfo(target).absolutePath();
}

} // namespace tessaron
