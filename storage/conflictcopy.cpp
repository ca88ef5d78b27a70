#include "storage/conflictcopy.h"

#include <QRegularExpression>

#include <array>

namespace tessaron {

namespace {

// One tool's way of naming its copies: the marker it puts between the file's stem and its suffix
// (or after the whole name), holding the day and the time in the formats given.
struct Form
{
    QRegularExpression marker;
    QString dayFormat;
    QString timeFormat;
    bool afterWholeName = false;
};

const std::array<Form, 8> &forms()
{
    static const QRegularExpression seafile(QStringLiteral(
        "^ \\(SFConflict (?:\\S+ )?(\\d{4}-\\d{2}-\\d{2})-(\\d{2}-\\d{2}-\\d{2})\\)$"));
    static const std::array<Form, 8> known {{
        // Syncthing.
        {QRegularExpression(
             QStringLiteral("^\\.sync-conflict-(\\d{8})-(\\d{6})(?:-[A-Z0-9]{7})?$")),
         QStringLiteral("yyyyMMdd"), QStringLiteral("HHmmss")},
        // Dropbox, which named no day at first; in Japanese.
        {QRegularExpression(QStringLiteral(
             "^ \\(.+['’]s (?i:conflicted copy)(?: (\\d{4}-\\d{2}-\\d{2}))?\\)(?: \\(\\d+\\))?$")),
         QStringLiteral("yyyy-MM-dd"),
         {}},
        {QRegularExpression(
             QStringLiteral("^ \\(.+の競合コピー(?: (\\d{4}-\\d{2}-\\d{2}))?\\)(?: \\(\\d+\\))?$")),
         QStringLiteral("yyyy-MM-dd"),
         {}},
        // Nextcloud and ownCloud, then ownCloud before 2.5.
        {QRegularExpression(
             QStringLiteral("^ \\(conflicted copy (?:.+ )?(\\d{4}-\\d{2}-\\d{2}) (\\d{6})\\)$")),
         QStringLiteral("yyyy-MM-dd"), QStringLiteral("HHmmss")},
        {QRegularExpression(QStringLiteral("^_conflict-(?:.+-)?(\\d{8})-(\\d{6})$")),
         QStringLiteral("yyyyMMdd"), QStringLiteral("HHmmss")},
        // Seafile, before the suffix as its client names copies, and after it as its manual does.
        {seafile, QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH-mm-ss")},
        {seafile, QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH-mm-ss"), true},
        // Resilio Sync.
        {QRegularExpression(QStringLiteral("^\\.Conflict\\d*$")), {}, {}},
    }};
    return known;
}

// The marker of fileName between stem and suffix; none where the name is not made of them.
std::optional<QString> markerOf(const QString &fileName, const QString &stem, const QString &suffix)
{
    if (fileName.size() <= stem.size() + suffix.size() || !fileName.startsWith(stem)
        || !fileName.endsWith(suffix)) {
        return std::nullopt;
    }
    return fileName.mid(stem.size(), fileName.size() - stem.size() - suffix.size());
}

// What one form's match tells; none where its day or time is none.
std::optional<ConflictCopyName> named(const Form &form, const QRegularExpressionMatch &match)
{
    ConflictCopyName name;
    const QString day = match.captured(1);
    if (day.isEmpty())
        return name;
    name.day = QDate::fromString(day, form.dayFormat);
    if (!name.day->isValid())
        return std::nullopt;
    if (form.timeFormat.isEmpty())
        return name;
    name.time = QTime::fromString(match.captured(2), form.timeFormat);
    if (!name.time->isValid())
        return std::nullopt;
    return name;
}

} // namespace

QDateTime ConflictCopyName::timeOfCopy(const QDateTime &modified) const
{
    if (day && time)
        return QDateTime(*day, *time);
    if (day)
        return modified.date() == *day ? modified : QDateTime(*day, QTime(0, 0));
    return modified;
}

std::optional<ConflictCopyName> conflictCopyName(const QString &fileName, const QString &fileOf)
{
    // The suffix is what follows the last dot, as the tools split the name; a name that starts
    // with its only dot has none.
    const qsizetype dot = fileOf.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileOf.left(dot) : fileOf;
    const QString suffix = dot > 0 ? fileOf.mid(dot) : QString();
    for (const Form &form : forms()) {
        const auto marker = form.afterWholeName ? markerOf(fileName, fileOf, {})
                                                : markerOf(fileName, stem, suffix);
        if (!marker)
            continue;
        const QRegularExpressionMatch match = form.marker.match(*marker);
        if (match.hasMatch())
            return named(form, match);
    }
    return std::nullopt;
}

} // namespace tessaron
