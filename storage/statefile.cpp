/*
 * Places the program's per-prize-file state under the user's state folder and writes it durably.
 * Each name joins a kind with a hash of the prize file's path. makeFolders() creates the folder
 * chain first, and DurableFile writes with the current user as owner and mode 0600.
 */
#include "storage/statefile.h"

#include "storage/durablefile.h"
#include "storage/freename.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaron {

namespace {

FileOwner usersAlone()
{
    // The running process's user and group with mode 0600, so that only the user can read or write
    // the file.
    return FileOwner {::getuid(), ::getgid(), 0600};
}

} // namespace

QString StateFile::folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset, empty or relative value is ignored, as the XDG base directory rules ask.
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/tessaron"));
}

StateFile::StateFile(const QString &kind, const QString &prizeFile)
{
    const QByteArray hash
        = QCryptographicHash::hash(QFile::encodeName(prizeFile), QCryptographicHash::Sha256);
    // Keeps the first 32 hex digits of the SHA-256 of the path's bytes in the local file encoding;
    // the same path always gives the same name.
    m_path = folder() + QLatin1Char('/') + kind + QLatin1Char('-')
        + QString::fromLatin1(hash.toHex().left(32));
}

StateFile::StateFile(const QString &path)
    : m_path(path)
{ }

void StateFile::removeLeftovers() const
{
    const QFileInfo file(m_path);
    const QString leftovers = QFileInfo(DurableFile::temporaryPrefix(m_path)).fileName();
    // Matches the temporary prefix followed by exactly six characters. Hidden and system entries
    // are listed as well, so a name starting with a dot is not skipped.
    for (const QString &name : file.dir().entryList({leftovers + QStringLiteral("??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(file.dir().filePath(name));
}

QString StateFile::setAside() const
{
    const QString stem = m_path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const auto moved = placeAtFreeName(
        stem, [this](const QString &name) { return DurableFile::renameAside(m_path, name); });
    if (const auto *name = std::get_if<QString>(&moved))
        return *name;
    return {};
}

// Every folder of the path that is missing, from the top down, as `mkdir -p -m 0700` would make
// only the last.
std::optional<SystemError> StateFile::makeFolders() const
{
    QString path;
    for (const QString &name :
         QFileInfo(m_path).path().split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + name;
        // Each folder is tried from the root down. EEXIST is passed over, so existing folders keep
        // their own mode, and any other errno stops the walk.
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return SystemError {errno};
    }
    return std::nullopt;
}

std::optional<SystemError> StateFile::replace(const TextPieces &text) const
{
    if (const auto error = makeFolders())
        return error;
    const auto replaced = DurableFile::replace(m_path, text, usersAlone());
    // Whatever the replace moved aside is removed rather than kept.
    if (!replaced.displaced.isEmpty())
        QFile::remove(replaced.displaced);
    return replaced.error;
}

std::optional<SystemError> StateFile::create(const TextPieces &text) const
{
    if (const auto error = makeFolders())
        return error;
    return DurableFile::create(m_path, text, usersAlone()).error;
}

} // namespace tessaron
