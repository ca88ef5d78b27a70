#include "storage/inplacejournal.h"

#include "storage/durablefile.h"
#include "storage/filestamp.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaron {

namespace {

// Whether file is what writes of after over before (and of before back over a part of it) can
// leave when they stop anywhere: a write cut short ends inside a page, so each byte is the one
// or the other's, or a zero where space was reserved but not written; and it is no longer than
// both.
bool isPartOfTheWrite(const QByteArray &file, const QByteArray &before, const QByteArray &after)
{
    if (file.size() > std::max(before.size(), after.size()))
        return false;
    for (qsizetype i = 0; i < file.size(); ++i) {
        const char byte = file.at(i);
        if (byte != '\0' && (i >= before.size() || byte != before.at(i))
            && (i >= after.size() || byte != after.at(i))) {
            return false;
        }
    }
    return true;
}

} // namespace

InPlaceJournal::InPlaceJournal(const QString &target)
    : m_target(target)
    , m_folder(VersionShelf::usersFolderOf(target))
{ }

QString InPlaceJournal::path(const QString &name) const
{
    return m_folder + QLatin1Char('/') + name;
}

std::optional<SystemError> InPlaceJournal::begin(const TextPieces &before, const TextPieces &after)
{
    // The user's own: other users have no business reading their records.
    if (!QDir().mkpath(m_folder))
        return SystemError {errno ? errno : EACCES};
    ::chmod(QFile::encodeName(m_folder).constData(), 0700);
    const auto keep = [this](const QString &name, const TextPieces &text) {
        const auto replaced = DurableFile::replace(path(name), text, std::nullopt);
        if (!replaced.displaced.isEmpty())
            QFile::remove(replaced.displaced);
        return replaced.error ? replaced.error : replaced.folderError;
    };
    const QByteArray name = QFile::encodeName(m_target) + '\n';
    if (const auto error = keep(QStringLiteral("file"), {name}))
        return error;
    if (const auto error = keep(QStringLiteral("before.ini"), before))
        return error;
    // Last: the bytes after are what tell the next start that a save was on its way.
    return keep(QStringLiteral("after.ini"), after);
}

void InPlaceJournal::end()
{
    QFile::remove(path(QStringLiteral("after.ini")));
    QFile::remove(path(QStringLiteral("before.ini")));
}

InPlaceJournal::Recovery InPlaceJournal::recover(int fd)
{
    const auto after = FileStamp::bytesAt(path(QStringLiteral("after.ini")));
    if (!after)
        return Recovery::None;
    const QByteArray before
        = FileStamp::bytesAt(path(QStringLiteral("before.ini"))).value_or(QByteArray());
    const auto file = FileStamp::bytesOf(fd);
    if (file && (*file == *after || *file == before)) {
        end();
        return Recovery::None;
    }
    if (!file || !isPartOfTheWrite(*file, before, *after)) {
        // The save's bytes go only once they are kept elsewhere.
        if (!std::holds_alternative<QString>(
                versions().keep(KeptVersion::Kind::Unfinished, {*after})))
            return Recovery::Failed;
        end();
        return Recovery::Kept;
    }
    if (DurableFile::overwrite(fd, {*after}))
        return Recovery::Failed;
    end();
    return Recovery::Finished;
}

} // namespace tessaron
