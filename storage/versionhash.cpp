/*
 * Keeps a hash in an extended attribute of a regular file, tied to that file's identity. Both of()
 * and remember() open the file with openRegular, take fstat from the same descriptor and build
 * identityOf from it. The attribute therefore describes exactly the file that was opened. of()
 * returns the hash only when the stored identity still equals the file's current status.
 */
#include "storage/versionhash.h"

#include <QFile>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tessaron {

namespace {

constexpr char Attribute[] = "user.tessaron.hash";
// A 16-byte hash is 32 hex characters, so the space in a valid value sits at index 32.
constexpr qsizetype HashSize = 16;

// The regular file name in folder, open for reading without following a link, or -1.
int openRegular(int folder, const QString &name, struct stat &status)
{
    // O_NONBLOCK keeps a FIFO from blocking the open; the fstat check then refuses it.
    const int fd = ::openat(folder, QFile::encodeName(name).constData(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray identityOf(const struct stat &status)
{
    return QByteArray::number(quint64(status.st_dev)) + ' '
        + QByteArray::number(quint64(status.st_ino)) + ' '
        + QByteArray::number(qint64(status.st_size)) + ' '
        + QByteArray::number(qint64(status.st_mtim.tv_sec)) + ' '
        + QByteArray::number(qint64(status.st_mtim.tv_nsec));
}

} // namespace

std::optional<QByteArray> VersionHash::of(int folder, const QString &name)
{
    struct stat status = {};
    const int fd = openRegular(folder, name, status);
    if (fd < 0)
        return std::nullopt;
    // A valid value is far shorter than 256 bytes. A longer one makes fgetxattr fail, which gives
    // nullopt.
    QByteArray value(256, Qt::Uninitialized);
    const ssize_t size = ::fgetxattr(fd, Attribute, value.data(), size_t(value.size()));
    ::close(fd);
    if (size <= 0)
        return std::nullopt;
    value.truncate(size);
    const qsizetype space = value.indexOf(' ');
    // The identity must match exactly: a write that changes the size or modification time makes
    // the stored hash unusable.
    if (space != 2 * HashSize || value.mid(space + 1) != identityOf(status))
        return std::nullopt;
    const QByteArray hash = QByteArray::fromHex(value.left(space));
    if (hash.size() != HashSize)
        return std::nullopt;
    return hash;
}

void VersionHash::remember(int folder, const QString &name, const QByteArray &hash)
{
    // Only a full 16-byte hash is stored, so of() can never meet one of another size.
    if (hash.size() != HashSize)
        return;
    struct stat status = {};
    const int fd = openRegular(folder, name, status);
    if (fd < 0)
        return;
    const QByteArray value = hash.toHex() + ' ' + identityOf(status);
    // A file system without the attributes keeps none: the version is read when needed.
    [[maybe_unused]] const int set
        = ::fsetxattr(fd, Attribute, value.constData(), size_t(value.size()), 0);
    ::close(fd);
}

} // namespace tessaron
