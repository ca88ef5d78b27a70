#include "storage/durablefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace tessaron {

namespace {

QString randomSuffix()
{
    static const char characters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(characters[QRandomGenerator::global()->bounded(62)]);
    return suffix;
}

// File systems that cannot reserve space are written without it.
std::optional<SystemError> reserve(int fd, qsizetype size)
{
    if (size == 0)
        return std::nullopt;
    int error = EINTR;
    while (error == EINTR)
        error = ::posix_fallocate(fd, 0, size);
    if (error == 0 || error == EOPNOTSUPP || error == EINVAL || error == ENOSYS)
        return std::nullopt;
    return SystemError {error};
}

qsizetype sizeOf(const TextPieces &text)
{
    qsizetype size = 0;
    for (const QByteArrayView piece : text)
        size += piece.size();
    return size;
}

// Writes the pieces from the file's start, as many in one call as the system takes.
std::optional<SystemError> writeAll(int fd, const TextPieces &text)
{
    std::vector<iovec> pieces;
    pieces.reserve(text.size());
    for (const QByteArrayView piece : text) {
        if (!piece.isEmpty())
            pieces.push_back({const_cast<char *>(piece.data()), size_t(piece.size())});
    }
    off_t done = 0;
    auto next = pieces.begin();
    while (next != pieces.end()) {
        const int count = int(std::min<ptrdiff_t>(pieces.end() - next, IOV_MAX));
        const ssize_t written = ::pwritev(fd, &*next, count, done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return SystemError {written < 0 ? errno : EIO};
        done += written;
        // A short write ends inside a piece: the rest of it goes first next time.
        for (size_t left = size_t(written); left > 0;) {
            if (left < next->iov_len) {
                next->iov_base = static_cast<char *>(next->iov_base) + left;
                next->iov_len -= left;
                left = 0;
            } else {
                left -= next->iov_len;
                ++next;
            }
        }
    }
    return std::nullopt;
}

// The process's file mode mask, read where the kernel shows it: setting it to learn it would change
// it for a moment for every thread.
mode_t fileModeMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
        }
    }
    return mode_t(022);
}

// Best effort: only root may give a file to another user, and a user only a group of their own.
void giveOwner(int fd, const std::optional<FileOwner> &owner)
{
    mode_t mode = 0;
    if (owner) {
        if (::fchown(fd, owner->user, owner->group) != 0) {
            [[maybe_unused]] const int groupOnly = ::fchown(fd, uid_t(-1), owner->group);
        }
        mode = owner->mode;
    } else {
        mode = 0666 & ~fileModeMask();
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    [[maybe_unused]] const int changed = ::fchmod(fd, mode);
}

} // namespace

std::optional<FileOwner> FileOwner::of(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileOwner {status.st_uid, status.st_gid, status.st_mode & 07777};
}

QString DurableFile::temporaryPrefix(const QString &target)
{
    return target + QStringLiteral(".tessaron-");
}

// A new file written whole beside its target and flushed, still open (a file descriptor kept past
// the checked close) to stamp it again once it has its name: a rename changes its status change
// time. Stamped only where the caller gave the hash of its bytes: a new file that only takes a
// free name needs no stamp.
struct DurableFile::Written
{
    std::optional<SystemError> error;
    // The new file's name in folder.
    int folder = AT_FDCWD;
    QByteArray name;
    int keptOpen = -1;
    std::optional<FileStamp> stamp;

    // The new file is given up: it goes, and nothing is left open.
    void discard()
    {
        close();
        ::unlinkat(folder, name.constData(), 0);
    }
    void close()
    {
        if (keptOpen >= 0)
            ::close(keptOpen);
        keptOpen = -1;
    }
};

DurableFile::Written DurableFile::writeBeside(int folder, const QString &target,
                                              const TextPieces &text,
                                              const std::optional<FileOwner> &owner,
                                              const QString &tag, const QByteArray &textHash)
{
    Written written;
    written.folder = folder;
    int fd = -1;
    do {
        written.name
            = QFile::encodeName(temporaryPrefix(target) + (tag.isEmpty() ? randomSuffix() : tag));
        fd = ::openat(folder, written.name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                      0600);
        // A tag names its bytes: a file of the same name is an older try at the same save.
        if (fd < 0 && errno == EEXIST && !tag.isEmpty()
            && ::unlinkat(folder, written.name.constData(), 0) != 0)
            break;
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0) {
        written.error = SystemError {errno};
        return written;
    }

    written.error = reserve(fd, sizeOf(text));
    if (!written.error)
        written.error = writeAll(fd, text);
    if (!written.error) {
        giveOwner(fd, owner);
        if (::fsync(fd) != 0)
            written.error = SystemError {errno};
        if (!textHash.isEmpty())
            written.stamp = FileStamp::ofWritten(fd, textHash);
    }
    written.keptOpen = written.error ? -1 : ::dup(fd);
    if (::close(fd) != 0 && !written.error)
        written.error = SystemError {errno};
    if (written.error)
        written.discard();
    return written;
}

DurableFile::Replaced DurableFile::replace(const QString &target, const TextPieces &text,
                                           const std::optional<FileOwner> &owner,
                                           const QString &tag, const QByteArray &textHash)
{
    const QByteArray targetName = QFile::encodeName(target);
    struct stat status = {};
    // Swapping would move a folder aside in one piece.
    if (::lstat(targetName.constData(), &status) == 0 && S_ISDIR(status.st_mode))
        return {SystemError {EISDIR}, {}, {}, {}, {}};

    Written written = writeBeside(AT_FDCWD, target, text, owner, tag,
                                  textHash.isEmpty() ? FileStamp::hashOf(text) : textHash);
    if (written.error)
        return {written.error, {}, {}, {}, {}};

    Replaced replaced;
    replaced.displacedBefore = FileStamp::identityAt(target);
    if (::renameat2(AT_FDCWD, written.name.constData(), AT_FDCWD, targetName.constData(),
                    RENAME_EXCHANGE)
        == 0) {
        replaced.displaced = QFile::decodeName(written.name);
    } else {
        // No target to swap with, or a file system that cannot swap: renamed over it instead.
        const bool renameInstead = errno == ENOENT || errno == EINVAL || errno == ENOSYS;
        if (!renameInstead || ::rename(written.name.constData(), targetName.constData()) != 0) {
            const int number = errno;
            written.discard();
            return {SystemError {number}, {}, {}, {}, {}};
        }
    }
    if (written.stamp && written.keptOpen >= 0)
        replaced.written = written.stamp->renamed(written.keptOpen);
    written.close();
    replaced.folderError = syncFolderOf(target);
    return replaced;
}

DurableFile::Created DurableFile::create(const QString &target, const TextPieces &text,
                                         const std::optional<FileOwner> &owner)
{
    return createIn(AT_FDCWD, target, text, owner);
}

DurableFile::Created DurableFile::createIn(int folder, const QString &name, const TextPieces &text,
                                           const std::optional<FileOwner> &owner)
{
    Written written = writeBeside(folder, name, text, owner, {}, {});
    if (written.error)
        return {written.error, {}};
    written.close();
    if (const auto error = renameAside(folder, QFile::decodeName(written.name), folder, name)) {
        written.discard();
        return {error, {}};
    }
    return {{}, folder == AT_FDCWD ? syncFolderOf(name) : syncFolder(folder)};
}

std::optional<SystemError> DurableFile::overwrite(int fd, const TextPieces &text)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return SystemError {errno};
    const qsizetype size = sizeOf(text);
    if (const auto error = reserve(fd, size)) {
        // A reservation that failed half way may have made the file longer.
        [[maybe_unused]] const int restored = ::ftruncate(fd, status.st_size);
        return error;
    }
    if (const auto error = writeAll(fd, text))
        return error;
    if (::ftruncate(fd, size) != 0 || ::fsync(fd) != 0)
        return SystemError {errno};
    return std::nullopt;
}

std::optional<SystemError> DurableFile::renameAside(const QString &from, const QString &to)
{
    return renameAside(AT_FDCWD, from, AT_FDCWD, to);
}

std::optional<SystemError> DurableFile::renameAside(int fromFolder, const QString &from,
                                                    int toFolder, const QString &to)
{
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    if (::renameat2(fromFolder, fromName.constData(), toFolder, toName.constData(),
                    RENAME_NOREPLACE)
        == 0) {
        return std::nullopt;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return SystemError {errno};
    // A file system that cannot refuse to replace: a link never replaces.
    if (::linkat(fromFolder, fromName.constData(), toFolder, toName.constData(), 0) != 0)
        return SystemError {errno};
    ::unlinkat(fromFolder, fromName.constData(), 0);
    return std::nullopt;
}

std::optional<SystemError> DurableFile::syncFolderOf(const QString &path)
{
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return SystemError {errno};
    const auto error = syncFolder(folder);
    ::close(folder);
    return error;
}

std::optional<SystemError> DurableFile::syncFolder(int folder)
{
    // Some file systems cannot flush a folder; the names are in place all the same.
    if (::fsync(folder) != 0 && errno != EINVAL && errno != EROFS && errno != EOPNOTSUPP
        && errno != EBADF) {
        return SystemError {errno};
    }
    return std::nullopt;
}

} // namespace tessaron
