#include "storage/versionshelf.h"

#include "format/prizefileformat.h"
#include "storage/filestamp.h"
#include "storage/fileuser.h"
#include "storage/freename.h"
#include "storage/keepingrule.h"
#include "storage/versionhash.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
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
bool isCutOffKeeping(const QString &name)
{
    const QString marker = QStringLiteral(".tessaron-");
    constexpr int Random = 6;
    const qsizetype at = name.size() - Random - marker.size();
    if (at <= 0 || name.mid(at, marker.size()) != marker)
        return false;
    const QString random = name.right(Random);
    return std::all_of(random.begin(), random.end(),
                       [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; })
        && KeptVersion::ofFileName({}, name.left(at)).has_value();
}

// The names of an open folder, "." and ".." aside.
QStringList namesOf(int folder)
{
    QStringList names;
    const int listed = ::dup(folder);
    DIR *entries = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!entries) {
        if (listed >= 0)
            ::close(listed);
        return names;
    }
    ::rewinddir(entries);
    while (const dirent *entry = ::readdir(entries)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names << name;
    }
    ::closedir(entries);
    return names;
}

// Each prize a table holds, as its design and name: "12\x1f<name's bytes>"; a name longer than
// its hash by the hash (SHA-256: "12\x1e<hash>"), so that what many large files hold can be
// remembered.
QSet<QByteArray> prizesOf(const PrizeTable &table)
{
    constexpr qsizetype Digest = 32;
    QSet<QByteArray> prizes;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
            const QByteArrayView name = table.nameBytes(design, slot);
            if (name.isEmpty())
                continue;
            if (name.size() <= Digest) {
                prizes.insert(QByteArray::number(design) + '\x1f' + name.toByteArray());
            } else {
                prizes.insert(QByteArray::number(design) + '\x1e'
                              + QCryptographicHash::hash(name, QCryptographicHash::Sha256));
            }
        }
    }
    return prizes;
}

std::optional<QSet<QByteArray>> prizesIn(const QByteArray &bytes)
{
    PrizeTable table;
    if (PrizeFileFormat::decode(bytes, table, {}))
        return std::nullopt;
    return prizesOf(table);
}

} // namespace

// The prizes each file held when it was last read (none for one that does not read as a whole
// table), each with the stamp of the file it was read from, shared by the copies of a shelf.
class VersionShelf::PrizesRead
{
public:
    using Prizes = std::optional<QSet<QByteArray>>;

    // The prizes of the file at path: those remembered while stillIs tells that the stamp read
    // with them is of the file as it is now, otherwise read (none for a file that cannot be).
    template <typename StillIs, typename Read>
    Prizes of(const QString &path, StillIs stillIs, Read read)
    {
        {
            const QMutexLocker locked(&m_mutex);
            const auto known = m_read.constFind(path);
            if (known != m_read.cend() && stillIs(known->first))
                return known->second;
        }
        const std::optional<FileStamp::Reading> reading = read();
        if (!reading)
            return std::nullopt;
        Prizes prizes = prizesIn(reading->bytes);
        const QMutexLocker locked(&m_mutex);
        m_read.insert(path, {reading->stamp, prizes});
        return prizes;
    }

private:
    QMutex m_mutex;
    QHash<QString, std::pair<FileStamp, Prizes>> m_read;
};

// The users whose files this program made and may use, read and remove: the user it runs as, and
// the prize file's owner (for whom root saves).
struct VersionShelf::Owners
{
    uint user = 0;
    std::optional<uint> fileOwner;

    bool holds(uint owner) const { return owner == user || (fileOwner && owner == *fileOwner); }
};

// A folder of versions, open for reading (so that it can be flushed) while this lives.
class VersionShelf::Folder
{
public:
    Folder(int descriptor, const QString &path, bool isUsers, const Owners &owners)
        : m_descriptor(descriptor)
        , m_path(path)
        , m_isUsers(isUsers)
        , m_owners(owners)
    { }
    ~Folder()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    Folder(Folder &&other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1))
        , m_path(std::move(other.m_path))
        , m_isUsers(other.m_isUsers)
        , m_owners(other.m_owners)
    { }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    Folder &operator=(Folder &&) = delete;

    int descriptor() const { return m_descriptor; }
    QString path() const { return m_path; }
    QString pathOf(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    // The user's folder of the file, rather than the one beside it.
    bool isUsers() const { return m_isUsers; }
    const Owners &owners() const { return m_owners; }

private:
    int m_descriptor = -1;
    QString m_path;
    bool m_isUsers = false;
    Owners m_owners;
};

VersionShelf::VersionShelf(const QString &target, const QString &folder, bool besideFile)
    : m_target(target)
    , m_folder(folder)
    , m_besideFile(besideFile)
    , m_prizesRead(std::make_shared<PrizesRead>())
{ }

VersionShelf VersionShelf::besideFile(const QString &target)
{
    return VersionShelf(target, target + QStringLiteral(".versions"), true);
}

VersionShelf VersionShelf::inUsersFolder(const QString &target)
{
    return VersionShelf(target, usersFolderOf(target), false);
}

QString VersionShelf::usersFolderOf(const QString &target)
{
    const QByteArray key
        = QCryptographicHash::hash(QFile::encodeName(target), QCryptographicHash::Sha256).toHex();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/tessaron/in-place/") + QString::fromLatin1(key.left(16));
}

QStringList VersionShelf::folders() const
{
    if (m_besideFile)
        return {m_folder, usersFolderOf(m_target)};
    return {m_folder};
}

QString VersionShelf::folderInUse() const
{
    return besideRefusal() ? usersFolderOf(m_target) : m_folder;
}

std::variant<QString, SystemError>
VersionShelf::keep(KeptVersion::Kind kind, const TextPieces &bytes, const QDateTime &when) const
{
    const QByteArray hash = FileStamp::hashOf(bytes);
    return keepInFolders([&](const Folder &folder) -> std::variant<QString, SystemError> {
        const auto same = holding(folder, bytes, hash);
        const auto kept = same ? keepAgain(folder, *same, kind, when, bytes)
                               : placeNew(folder, kind, when, bytes);
        rememberKept(folder, kept, same, hash);
        return kept;
    });
}

std::variant<QString, SystemError> VersionShelf::move(KeptVersion::Kind kind, const QString &from,
                                                      const QDateTime &when) const
{
    // What another user put there is not taken, nor is what a link leads to read.
    struct stat status = {};
    if (::lstat(QFile::encodeName(from).constData(), &status) != 0)
        return SystemError {errno};
    if (S_ISLNK(status.st_mode))
        return SystemError {ELOOP};
    if (!S_ISREG(status.st_mode))
        return SystemError {EINVAL};
    if (!ownersNow().holds(status.st_uid))
        return SystemError {EPERM};
    const auto reading = FileStamp::readIn(AT_FDCWD, from);
    const auto bytes
        = reading ? std::optional<QByteArray>(reading->bytes) : std::optional<QByteArray>();
    const QByteArray hash = reading ? reading->stamp.hash() : QByteArray();
    return keepInFolders([&](const Folder &folder) -> std::variant<QString, SystemError> {
        std::variant<QString, SystemError> kept;
        const auto same = bytes ? holding(folder, {*bytes}, hash) : std::nullopt;
        if (same) {
            kept = keepAgain(folder, *same, kind, when, {*bytes});
            rememberKept(folder, kept, same, hash);
        } else {
            kept = placeAtFreeName(
                KeptVersion::stemOf(kind, when),
                [&](const QString &name) {
                    return DurableFile::renameAside(AT_FDCWD, from, folder.descriptor(), name);
                },
                KeptVersion::suffix());
            if (const auto *name = std::get_if<QString>(&kept)) {
                DurableFile::syncFolder(folder.descriptor());
                const std::variant<QString, SystemError> moved = folder.pathOf(*name);
                // Bytes that changed after they were read are hashed again when next needed.
                if (reading && reading->stamp.isIn(folder.descriptor(), *name))
                    rememberKept(folder, moved, std::nullopt, hash);
                return moved;
            }
            // The user's folder is on another disk: the bytes are copied there.
            if (std::get<SystemError>(kept).number != EXDEV || !bytes)
                return kept;
            kept = placeNew(folder, kind, when, {*bytes});
            rememberKept(folder, kept, std::nullopt, hash);
        }
        if (std::holds_alternative<QString>(kept))
            QFile::remove(from);
        return kept;
    });
}

// In the folder beside the file, or where that cannot be used, in the user's folder of it.
template <typename Keeping>
std::variant<QString, SystemError> VersionShelf::keepInFolders(Keeping keeping) const
{
    std::optional<SystemError> failure;
    for (const QString &path : folders()) {
        auto opened = open(path, true);
        if (const auto *error = std::get_if<SystemError>(&opened)) {
            failure = failure.value_or(*error);
            continue;
        }
        const Folder &folder = std::get<Folder>(opened);
        const auto kept = keeping(folder);
        letGoOfOldVersions(folder);
        if (std::holds_alternative<QString>(kept))
            return kept;
        failure = failure.value_or(std::get<SystemError>(kept));
    }
    return *failure;
}

QList<KeptVersion> VersionShelf::list() const
{
    QList<KeptVersion> versions;
    for (const QString &path : folders()) {
        const auto opened = open(path, false);
        if (const auto *folder = std::get_if<Folder>(&opened))
            versions << versionsIn(*folder);
    }
    versions << besideTarget(true);
    std::sort(versions.begin(), versions.end(), KeptVersion::isNewer);
    return versions;
}

QList<KeptVersion> VersionShelf::conflictCopies() const
{
    QList<KeptVersion> copies = besideTarget(false);
    std::sort(copies.begin(), copies.end(), KeptVersion::isNewer);
    return copies;
}

void VersionShelf::tidy() const
{
    for (const QString &path : folders()) {
        const auto opened = open(path, false);
        const auto *folder = std::get_if<Folder>(&opened);
        if (!folder)
            continue;
        for (const QString &name : namesOf(folder->descriptor())) {
            if (isCutOffKeeping(name))
                remove(*folder, folder->pathOf(name));
        }
    }
}

std::optional<VersionShelf::Refusal> VersionShelf::besideRefusal() const
{
    if (!m_besideFile)
        return std::nullopt;
    struct stat status = {};
    if (::lstat(QFile::encodeName(m_folder).constData(), &status) != 0)
        return std::nullopt;
    if (S_ISLNK(status.st_mode))
        return Refusal::Link;
    if (!S_ISDIR(status.st_mode))
        return Refusal::NotAFolder;
    if (!ownersNow().holds(status.st_uid))
        return Refusal::OthersFolder;
    return std::nullopt;
}

// Opens the folder at path, made if it is not there and make says so, never through a link at its
// name. Beside
// the file, the folder is as private as the file, for whoever may list its folder (the file's read
// bits give the folder's search bits: 0600 gives 0700, 0644 gives 0755), and owned as the file is,
// so that the user whose records they are keeps versions in it also after a save by root. A folder
// of the user's own is theirs alone.
std::variant<VersionShelf::Folder, SystemError> VersionShelf::open(const QString &path,
                                                                   bool make) const
{
    const bool isUsers = !m_besideFile || path != m_folder;
    const QFileInfo info(path);
    if (make && isUsers && !QDir().mkpath(info.absolutePath()))
        return SystemError {errno ? errno : EACCES};
    const auto owner = FileOwner::of(m_target);
    const Owners owners {fileUser(), owner ? std::optional(owner->user) : std::nullopt};
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return SystemError {errno};
    const Folder parentFolder(parent, info.absolutePath(), isUsers, owners);
    const QByteArray name = QFile::encodeName(info.fileName());

    mode_t mode = 0700;
    if (owner && !isUsers)
        mode |= (owner->mode & 0666) | ((owner->mode & 0444) >> 2);
    const bool made = make && ::mkdirat(parent, name.constData(), mode) == 0;
    if (make && !made && errno != EEXIST)
        return SystemError {errno};
    struct stat named = {};
    if (::fstatat(parent, name.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0)
        return SystemError {errno};
    if (S_ISLNK(named.st_mode))
        return SystemError {ELOOP};
    if (!S_ISDIR(named.st_mode))
        return SystemError {ENOTDIR};
    const int descriptor
        = ::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return SystemError {errno};
    Folder folder(descriptor, path, isUsers, owners);
    if (made) {
        if (isUsers) {
            ::fchmod(descriptor, 0700);
        } else if (owner && owner->user != fileUser()) {
            [[maybe_unused]] const int given = ::fchown(descriptor, owner->user, owner->group);
        }
        // The folder's own name, in the folder it is in.
        if (const auto error = DurableFile::syncFolder(parent))
            return *error;
    }
    struct stat opened = {};
    if (::fstat(descriptor, &opened) != 0)
        return SystemError {errno};
    // Swapped for another between the look and the opening.
    if (opened.st_dev != named.st_dev || opened.st_ino != named.st_ino)
        return SystemError {EAGAIN};
    const bool owned = isUsers ? opened.st_uid == fileUser() : owners.holds(opened.st_uid);
    if (!owned)
        return SystemError {EPERM};
    return folder;
}

// The conflict copies beside the file, and with withEarlierNames the versions earlier versions of
// the program kept there: files of the user or the file's owner, no links; a conflict copy only as
// a regular file, as it may be moved.
QList<KeptVersion> VersionShelf::besideTarget(bool withEarlierNames) const
{
    QList<KeptVersion> versions;
    const Owners owners = ownersNow();
    const auto beside = QFileInfo(m_target).dir().entryInfoList(QDir::Files | QDir::Hidden
                                                                | QDir::System | QDir::NoSymLinks);
    // By the name first: the copies are looked for often, in a folder that may hold many files,
    // and only files so named are asked of the disk.
    for (const QFileInfo &file : beside) {
        const QString path = file.absoluteFilePath();
        auto version = withEarlierNames ? KeptVersion::ofEarlierName(m_target, path) : std::nullopt;
        if (!version) {
            version = KeptVersion::ofConflictCopy(m_target, path);
            if (version && !file.isFile())
                continue;
        }
        if (version && owners.holds(file.ownerId()))
            versions << *version;
    }
    return versions;
}

// The versions of the folder: regular files named as versions, of the user or the file's owner.
QList<KeptVersion> VersionShelf::versionsIn(const Folder &folder) const
{
    QList<KeptVersion> versions;
    for (const QString &name : namesOf(folder.descriptor())) {
        auto version = KeptVersion::ofFileName(folder.path(), name);
        if (!version)
            continue;
        struct stat status = {};
        if (::fstatat(folder.descriptor(), QFile::encodeName(name).constData(), &status,
                      AT_SYMLINK_NOFOLLOW)
                == 0
            && S_ISREG(status.st_mode) && folder.owners().holds(status.st_uid)) {
            version->modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
            version->size = status.st_size;
            version->inode = status.st_ino;
            versions << *version;
        }
    }
    return versions;
}

// The version of the folder that holds these bytes (whose hash is hash), if one does; only files
// of their size are read, and of those only the ones whose hashes are not known to be others. The
// hashes of those read are kept beside them.
std::optional<KeptVersion> VersionShelf::holding(const Folder &folder, const TextPieces &bytes,
                                                 const QByteArray &hash) const
{
    const qsizetype size = sizeOf(bytes);
    for (const KeptVersion &version : versionsIn(folder)) {
        const QString name = QFileInfo(version.path).fileName();
        struct stat status = {};
        if (::fstatat(folder.descriptor(), QFile::encodeName(name).constData(), &status,
                      AT_SYMLINK_NOFOLLOW)
                != 0
            || status.st_size != size) {
            continue;
        }
        if (const auto known = VersionHash::of(folder.descriptor(), name); known && *known != hash)
            continue;
        const auto held = FileStamp::readIn(folder.descriptor(), name);
        if (!held)
            continue;
        if (held->stamp.isIn(folder.descriptor(), name))
            VersionHash::remember(folder.descriptor(), name, held->stamp.hash());
        if (holdsText(held->bytes, bytes))
            return version;
    }
    return std::nullopt;
}

// The hash of bytes just kept, beside them, under their new name; the version that held them
// already has it.
void VersionShelf::rememberKept(const Folder &folder,
                                const std::variant<QString, SystemError> &kept,
                                const std::optional<KeptVersion> &same,
                                const QByteArray &hash) const
{
    const auto *path = std::get_if<QString>(&kept);
    if (path && !hash.isEmpty() && (!same || *path != same->path))
        VersionHash::remember(folder.descriptor(), QFileInfo(*path).fileName(), hash);
}

// A new file for bytes. Once it has its name it is kept, also where its folder could not be
// flushed after it: it is there.
std::variant<QString, SystemError> VersionShelf::placeNew(const Folder &folder,
                                                          KeptVersion::Kind kind,
                                                          const QDateTime &when,
                                                          const TextPieces &bytes) const
{
    const auto owner = folder.isUsers() ? std::nullopt : ownerOfVersions();
    const auto placed = placeAtFreeName(
        KeptVersion::stemOf(kind, when),
        [&](const QString &name) {
            return DurableFile::createIn(folder.descriptor(), name, bytes, owner).error;
        },
        KeptVersion::suffix());
    if (const auto *name = std::get_if<QString>(&placed))
        return folder.pathOf(*name);
    return placed;
}

// Bytes that the version kept holds already. Kept again as the same kind, they are the same
// records seen again: the version stays as it is, at the time it was first kept. Of another kind,
// some time later,
// they are an event of its own, kept under a name of its own that leads to the same file (a hard
// link), so that each version keeps the kind and the time of the event that made it while the bytes
// stay once on the disk; a file system without links takes a copy.
std::variant<QString, SystemError>
VersionShelf::keepAgain(const Folder &folder, const KeptVersion &kept, KeptVersion::Kind kind,
                        const QDateTime &when, const TextPieces &bytes) const
{
    // Or of the same second: one moment, one version.
    if (kept.kind == kind || kept.time >= when.addMSecs(-when.time().msec()))
        return kept.path;
    const QByteArray from = QFile::encodeName(QFileInfo(kept.path).fileName());
    const auto linked = placeAtFreeName(
        KeptVersion::stemOf(kind, when),
        [&](const QString &name) -> std::optional<SystemError> {
            if (::linkat(folder.descriptor(), from.constData(), folder.descriptor(),
                         QFile::encodeName(name).constData(), 0)
                != 0) {
                return SystemError {errno};
            }
            return std::nullopt;
        },
        KeptVersion::suffix());
    if (const auto *name = std::get_if<QString>(&linked)) {
        DurableFile::syncFolder(folder.descriptor());
        return folder.pathOf(*name);
    }
    return placeNew(folder, kind, when, bytes);
}

std::optional<FileOwner> VersionShelf::ownerOfVersions() const
{
    return FileOwner::of(m_target);
}

VersionShelf::Owners VersionShelf::ownersNow() const
{
    const auto owner = FileOwner::of(m_target);
    return Owners {fileUser(), owner ? std::optional(owner->user) : std::nullopt};
}

// The holders of a prize no other file holds stay, and count toward the rule's bound in bytes, so
// that older versions go in their place; as those may have held the prizes of others, the rule is
// asked again until no more are found. Each file is read once, when it is first needed.
void VersionShelf::letGoOfOldVersions(const Folder &folder) const
{
    const QList<KeptVersion> all = versionsIn(folder);
    const QDateTime now = QDateTime::currentDateTime();
    QSet<QString> lastHolders;
    for (;;) {
        const QList<KeptVersion> lettingGo = KeepingRule::lettingGo(all, now, lastHolders);
        const QSet<QString> found = lastHoldersOfPrizes(folder, all, lettingGo);
        if (found.isEmpty()) {
            for (const KeptVersion &version : lettingGo)
                remove(folder, version.path);
            return;
        }
        lastHolders += found;
    }
}

// Of the versions the rule lets go, those of another program's that hold a prize no other file
// holds: neither the prize file nor a version that stays. Newest first, so that of two that hold
// the same prize the newer stays. One that cannot be read holds what no other file holds.
QSet<QString> VersionShelf::lastHoldersOfPrizes(const Folder &folder, const QList<KeptVersion> &all,
                                                const QList<KeptVersion> &lettingGo) const
{
    QList<KeptVersion> changed;
    QSet<QString> goingPaths;
    for (const KeptVersion &version : lettingGo) {
        goingPaths.insert(version.path);
        if (version.kind == KeptVersion::Kind::Changed)
            changed << version;
    }
    if (changed.isEmpty())
        return {};
    std::sort(changed.begin(), changed.end(), KeptVersion::isNewer);
    QList<KeptVersion> staying;
    for (const KeptVersion &version : all) {
        if (!goingPaths.contains(version.path))
            staying << version;
    }
    std::sort(staying.begin(), staying.end(), KeptVersion::isNewer);

    // Each file is read when it is first needed, and again only once it has changed.
    const auto prizesOfVersion = [&](const KeptVersion &version) {
        const QString name = QFileInfo(version.path).fileName();
        return m_prizesRead->of(
            version.path,
            [&](const FileStamp &stamp) { return stamp.isIn(folder.descriptor(), name); },
            [&] { return FileStamp::readIn(folder.descriptor(), name); });
    };
    const std::optional<QSet<QByteArray>> inFile = m_prizesRead->of(
        m_target, [this](const FileStamp &stamp) { return stamp.isAt(m_target); },
        [this]() -> std::optional<FileStamp::Reading> {
            auto reading = FileStamp::read(m_target);
            if (auto *read = std::get_if<FileStamp::Reading>(&reading))
                return std::move(*read);
            return std::nullopt;
        });

    QSet<QString> lastHolders;
    for (const KeptVersion &version : std::as_const(changed)) {
        const auto prizes = prizesOfVersion(version);
        if (!prizes) {
            lastHolders.insert(version.path);
            continue;
        }
        QSet<QByteArray> nowhereElse = *prizes;
        if (inFile)
            nowhereElse -= *inFile;
        for (auto other = staying.cbegin(); other != staying.cend() && !nowhereElse.isEmpty();
             ++other) {
            if (const auto held = prizesOfVersion(*other))
                nowhereElse -= *held;
        }
        if (!nowhereElse.isEmpty()) {
            lastHolders.insert(version.path);
            staying << version;
        }
    }
    return lastHolders;
}

// Only a regular file of this user's or the file owner's: what this program made.
void VersionShelf::remove(const Folder &folder, const QString &path) const
{
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    struct stat status = {};
    if (::fstatat(folder.descriptor(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(status.st_mode) && folder.owners().holds(status.st_uid)) {
        ::unlinkat(folder.descriptor(), name.constData(), 0);
    }
}

} // namespace tessaron
