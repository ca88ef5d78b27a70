#include "board/keptboard.h"

#include "board/facestext.h"
#include "storage/durablefile.h"
#include "storage/filestamp.h"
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

// Every folder of an absolute path that is missing, from the top down, as `mkdir -p -m 0700`
// would make only the last.
std::optional<SystemError> makeFolders(const QString &folder)
{
    QString path;
    for (const QString &name : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path += QLatin1Char('/') + name;
        if (::mkdir(QFile::encodeName(path).constData(), 0700) != 0 && errno != EEXIST)
            return SystemError {errno};
    }
    return std::nullopt;
}

} // namespace

QString KeptBoard::folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return QDir::cleanPath(state + QStringLiteral("/tessaron"));
}

KeptBoard::KeptBoard(const QString &prizeFile)
{
    const QByteArray hash
        = QCryptographicHash::hash(QFile::encodeName(prizeFile), QCryptographicHash::Sha256);
    m_path = folder() + QStringLiteral("/board-") + QString::fromLatin1(hash.toHex().left(32));
}

KeptBoard::Reading KeptBoard::read() const
{
    // What a write that a crash cut off left: its own temporary names, nobody else's.
    const QFileInfo board(m_path);
    const QString leftovers = QFileInfo(DurableFile::temporaryPrefix(m_path)).fileName();
    for (const QString &name : board.dir().entryList({leftovers + QStringLiteral("??????")},
                                                     QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(board.dir().filePath(name));
    const auto reading = FileStamp::read(m_path, FacesText::Largest);
    if (const auto *failure = std::get_if<FileStamp::ReadFailure>(&reading)) {
        // No board kept yet, or no state folder: nothing to set aside.
        const bool none = failure->step == FileStamp::ReadFailure::Step::Open
            && (failure->number == ENOENT || failure->number == ENOTDIR);
        return {std::nullopt, none ? QString() : setAside()};
    }
    if (const auto faces = FacesText::read(std::get<FileStamp::Reading>(reading).bytes))
        return {faces, {}};
    return {std::nullopt, setAside()};
}

QString KeptBoard::setAside() const
{
    const QString stem = m_path + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const auto moved = placeAtFreeName(
        stem, [this](const QString &name) { return DurableFile::renameAside(m_path, name); });
    if (const auto *name = std::get_if<QString>(&moved))
        return *name;
    return {};
}

std::optional<SystemError> KeptBoard::write(const Board::Faces &faces) const
{
    if (const auto error = makeFolders(QFileInfo(m_path).path()))
        return error;
    const QByteArray text = FacesText::write(faces);
    const auto replaced
        = DurableFile::replace(m_path, {text}, FileOwner {::getuid(), ::getgid(), 0600});
    if (!replaced.displaced.isEmpty())
        QFile::remove(replaced.displaced);
    return replaced.error;
}

} // namespace tessaron
