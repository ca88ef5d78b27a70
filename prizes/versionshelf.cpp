#include "prizes/versionshelf.h"

#include "prizes/filestamp.h"
#include "prizes/freename.h"
#include "prizes/keepingrule.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaron {

namespace {

qsizetype sizeOf(const TextPieces &text)
{
    qsizetype size = 0;
    for (const QByteArrayView piece : text)
        size += piece.size();
    return size;
}

bool holdsText(QByteArrayView file, const TextPieces &text)
{
    if (file.size() != sizeOf(text))
        return false;
    qsizetype at = 0;
    for (const QByteArrayView piece : text) {
        if (file.sliced(at, piece.size()) != piece)
            return false;
        at += piece.size();
    }
    return true;
}

// What a keeping cut off leaves: its new file, "<version's name>.tessaron-XXXXXX".
bool isCutOffKeeping(const QString &folder, const QString &name)
{
    const QString marker = QStringLiteral(".tessaron-");
    constexpr int Random = 6;
    const qsizetype at = name.size() - Random - marker.size();
    if (at <= 0 || name.mid(at, marker.size()) != marker)
        return false;
    const QString random = name.right(Random);
    return std::all_of(random.begin(), random.end(),
                       [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; })
        && KeptVersion::ofFileName(folder, name.left(at)).has_value();
}

} // namespace

VersionShelf::VersionShelf(const QString &target, const QString &folder, bool besideFile)
    : m_target(target)
    , m_folder(folder)
    , m_besideFile(besideFile)
{ }

VersionShelf VersionShelf::besideFile(const QString &target)
{
    return VersionShelf(target, target + QStringLiteral(".versions"), true);
}

VersionShelf VersionShelf::inUsersFolder(const QString &target, const QString &folder)
{
    return VersionShelf(target, folder, false);
}

std::variant<QString, SystemError>
VersionShelf::keep(KeptVersion::Kind kind, const TextPieces &bytes, const QDateTime &when) const
{
    if (const auto error = makeFolder())
        return *error;
    std::variant<QString, SystemError> kept;
    if (const auto same = holding(bytes)) {
        kept = renameKept(*same, when);
    } else {
        const auto owner = ownerOfVersions();
        kept = placeAtFreeName(
            m_folder + QLatin1Char('/') + KeptVersion::stemOf(kind, when),
            [&](const QString &name) { return DurableFile::create(name, bytes, owner); },
            KeptVersion::suffix());
    }
    letGoOfOldVersions();
    return kept;
}

std::variant<QString, SystemError> VersionShelf::move(KeptVersion::Kind kind, const QString &from,
                                                      const QDateTime &when) const
{
    if (const auto error = makeFolder())
        return *error;
    std::variant<QString, SystemError> kept;
    const auto bytes = FileStamp::bytesAt(from);
    const auto same = bytes ? holding({*bytes}) : std::nullopt;
    if (same) {
        kept = renameKept(*same, when);
        if (std::holds_alternative<QString>(kept))
            QFile::remove(from);
    } else {
        kept = placeAtFreeName(
            m_folder + QLatin1Char('/') + KeptVersion::stemOf(kind, when),
            [&from](const QString &name) { return DurableFile::renameAside(from, name); },
            KeptVersion::suffix());
        if (std::holds_alternative<QString>(kept))
            DurableFile::syncFolderOf(std::get<QString>(kept));
    }
    letGoOfOldVersions();
    return kept;
}

QList<KeptVersion> VersionShelf::list() const
{
    QList<KeptVersion> versions = folderVersions();
    const QFileInfo target(m_target);
    const auto beside = target.dir().entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : beside) {
        if (const auto version = KeptVersion::ofEarlierName(m_target, file.absoluteFilePath()))
            versions << *version;
    }
    std::sort(versions.begin(), versions.end(), KeptVersion::isNewer);
    return versions;
}

void VersionShelf::tidy() const
{
    const QStringList names
        = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (isCutOffKeeping(m_folder, name))
            QFile::remove(m_folder + QLatin1Char('/') + name);
    }
}

// Beside the file, the folder is as private as the file, for whoever may list its folder (the
// file's read bits give the folder's search bits: 0600 gives 0700, 0644 gives 0755), and owned as
// the file is, so that the user whose records they are keeps versions in it also after a save by
// root. A folder of the user's own is theirs alone.
std::optional<SystemError> VersionShelf::makeFolder() const
{
    const QByteArray folder = QFile::encodeName(m_folder);
    struct stat status = {};
    if (::stat(folder.constData(), &status) == 0)
        return S_ISDIR(status.st_mode) ? std::nullopt : std::optional(SystemError {ENOTDIR});
    if (!m_besideFile) {
        if (!QDir().mkpath(m_folder))
            return SystemError {errno ? errno : EACCES};
        ::chmod(folder.constData(), 0700);
        return std::nullopt;
    }
    const auto owner = FileOwner::of(m_target);
    mode_t mode = 0700;
    if (owner)
        mode |= (owner->mode & 0666) | ((owner->mode & 0444) >> 2);
    if (::mkdir(folder.constData(), mode) != 0 && errno != EEXIST)
        return SystemError {errno};
    if (owner && owner->user != ::geteuid()) {
        [[maybe_unused]] const int given = ::chown(folder.constData(), owner->user, owner->group);
    }
    // The folder's own name, in the file's folder.
    return DurableFile::syncFolderOf(m_folder);
}

QList<KeptVersion> VersionShelf::folderVersions() const
{
    QList<KeptVersion> versions;
    const QStringList names
        = QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (const auto version = KeptVersion::ofFileName(m_folder, name))
            versions << *version;
    }
    return versions;
}

// The version of the folder that holds these bytes, if one does; only files of their size are
// read.
std::optional<KeptVersion> VersionShelf::holding(const TextPieces &bytes) const
{
    const qsizetype size = sizeOf(bytes);
    for (const KeptVersion &version : folderVersions()) {
        if (QFileInfo(version.path).size() != size)
            continue;
        const auto held = FileStamp::bytesAt(version.path);
        if (held && holdsText(*held, bytes))
            return version;
    }
    return std::nullopt;
}

// The version that holds the bytes a new keeping would, renamed for it: its bytes stay once, of the
// kind they were first kept as, at the newest time they were kept, so that the rule keeps them as
// long as the newer keeping.
std::variant<QString, SystemError> VersionShelf::renameKept(const KeptVersion &kept,
                                                            const QDateTime &when) const
{
    if (kept.time >= when.addMSecs(-when.time().msec()))
        return kept.path;
    const auto renamed = placeAtFreeName(
        m_folder + QLatin1Char('/') + KeptVersion::stemOf(kept.kind, when),
        [&kept](const QString &name) { return DurableFile::renameAside(kept.path, name); },
        KeptVersion::suffix());
    if (std::holds_alternative<QString>(renamed))
        DurableFile::syncFolderOf(kept.path);
    return renamed;
}

std::optional<FileOwner> VersionShelf::ownerOfVersions() const
{
    return m_besideFile ? FileOwner::of(m_target) : std::nullopt;
}

void VersionShelf::letGoOfOldVersions() const
{
    for (const KeptVersion &version :
         KeepingRule::lettingGo(folderVersions(), QDate::currentDate())) {
        QFile::remove(version.path);
    }
}

} // namespace tessaron
