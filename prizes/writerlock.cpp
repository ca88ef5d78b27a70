#include "prizes/writerlock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tessaron {

namespace {

// Nothing here waits on what stands at a name: a FIFO opens at once (O_NONBLOCK), a terminal does
// not become the controlling one, and anything but a regular file is refused once open.
int openRegular(const QString &path, int flags, mode_t mode = 0)
{
    const int fd = ::open(QFile::encodeName(path).constData(),
                          flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, mode);
    struct stat status = {};
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

bool lockedElsewhere(int fd)
{
    if (::flock(fd, LOCK_SH | LOCK_NB) == 0) {
        ::flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

// The process holding an flock on fd's file, from the kernel's table of locks:
//     "3: FLOCK  ADVISORY  WRITE 1234 fe:00:10953282 0 EOF"
qint64 flockHolder(int fd)
{
    struct stat status = {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (::fstat(fd, &status) != 0 || !locks.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QByteArray file = QByteArray::number(major(status.st_dev), 16).rightJustified(2, '0')
        + ':' + QByteArray::number(minor(status.st_dev), 16).rightJustified(2, '0') + ':'
        + QByteArray::number(quint64(status.st_ino));
    const QList<QByteArray> lines = locks.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields.at(1) == "FLOCK" && fields.at(5) == file)
            return fields.at(4).toLongLong();
    }
    return 0;
}

// The user a local process runs as, where that is not this program's user.
QString otherUserOf(qint64 pid)
{
    struct stat status = {};
    const QByteArray process = "/proc/" + QByteArray::number(pid);
    if (pid <= 0 || ::stat(process.constData(), &status) != 0 || status.st_uid == ::getuid())
        return {};
    passwd entry = {};
    passwd *found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(status.st_uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(status.st_uid);
}

bool isSameFile(int fd, const QString &path)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

WriterLock::WriterLock(const QString &target)
    : m_target(target)
    , m_lockPath(target + QStringLiteral(".lock"))
{ }

WriterLock::~WriterLock()
{
    release();
}

void WriterLock::release()
{
    if (m_lockFile >= 0) {
        // Removed while still held, so that no copy takes the removed file for the lock: a copy
        // that opened it meanwhile finds, once it gets it, that the name no longer leads to it.
        if (isSameFile(m_lockFile, m_lockPath))
            ::unlink(QFile::encodeName(m_lockPath).constData());
        ::close(m_lockFile);
    }
    m_lockFile = -1;
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
}

std::optional<WriterLock::Holder> WriterLock::acquire()
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(m_lockPath).constData(), &status) == 0
        && !S_ISREG(status.st_mode)) {
        return Holder {0, {}, {}, m_lockPath};
    }
    return acquireLockFile();
}

std::optional<WriterLock::Holder> WriterLock::acquireLockFile()
{
    m_way = Way::LockFile;
    // A few turns at most: each one lost is a copy that let the lock go as this one took it.
    for (int turn = 0; turn < 10; ++turn) {
        // Readable by all, so that a copy run by another user can see it is held.
        int fd = openRegular(m_lockPath, O_RDWR | O_CREAT, 0644);
        // Another user's lock file is tested read-only; where there is none, the folder is
        // closed to this user.
        if (fd < 0 && errno == EACCES) {
            fd = openRegular(m_lockPath, O_RDONLY);
            if (fd < 0 && errno == ENOENT)
                errno = EACCES;
        }
        if (fd < 0) {
            if (errno == EACCES || errno == EPERM || errno == EROFS)
                return acquireInPlace();
            if (errno == EINVAL)
                return Holder {0, {}, {}, m_lockPath};
            // A folder that is missing is told by reading the file.
            if (errno != ENOENT && errno != ENOTDIR)
                m_lockFileError = SystemError {errno};
            return std::nullopt;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const Holder holder = holderOf(fd, true);
            ::close(fd);
            return holder;
        }
        if (!isSameFile(fd, m_lockPath)) {
            ::close(fd);
            continue;
        }
        m_lockFile = fd;
        if (const auto holder = inPlaceHolder()) {
            release();
            return holder;
        }
        sayWhoHolds(fd);
        return std::nullopt;
    }
    return Holder {};
}

// "1234\ntessaron\nhost\n": process number, program and machine, as earlier versions wrote and
// read it. Only for the message; a lock file of another user is left as it says.
void WriterLock::sayWhoHolds(int fd)
{
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QCoreApplication::applicationName().toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8()
        + '\n';
    // A full disk leaves the file empty: the lock holds all the same.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, text.constData(), text.size(), 0) != text.size())
        m_sayingError = SystemError {errno};
}

void WriterLock::moved(const QString &target)
{
    m_target = target;
    m_lockPath = target + QStringLiteral(".lock");
}

WriterLock::Holder WriterLock::holderOf(int fd, bool isLockFile) const
{
    Holder holder;
    // A local holder is in the kernel's table; one on another machine (a shared folder) is known
    // only by what it wrote in the lock file.
    holder.pid = flockHolder(fd);
    if (holder.pid != 0 || !isLockFile) {
        holder.user = otherUserOf(holder.pid);
        return holder;
    }
    char text[512] = {};
    const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
    const QList<QByteArray> lines = QByteArray(text, std::max<ssize_t>(length, 0)).split('\n');
    holder.pid = lines.value(0).toLongLong();
    const QString host = QString::fromUtf8(lines.value(2));
    if (host != QSysInfo::machineHostName())
        holder.host = host;
    return holder;
}

std::optional<WriterLock::Holder> WriterLock::acquireInPlace()
{
    m_way = Way::InPlace;
    m_file = openRegular(m_target, O_RDWR);
    if (m_file < 0) {
        m_inPlaceError = SystemError {errno};
        // Read-only, the file can still be locked: the run then saves nothing, but keeps others
        // out.
        m_file = openRegular(m_target, O_RDONLY);
        if (m_file < 0)
            return std::nullopt;
    }
    if (::flock(m_file, LOCK_EX | LOCK_NB) != 0) {
        const Holder holder = holderOf(m_file, false);
        ::close(m_file);
        m_file = -1;
        return holder;
    }
    const int lockFile = openRegular(m_lockPath, O_RDONLY);
    if (lockFile >= 0 && lockedElsewhere(lockFile)) {
        const Holder holder = holderOf(lockFile, true);
        ::close(lockFile);
        ::close(m_file);
        m_file = -1;
        return holder;
    }
    if (lockFile >= 0)
        ::close(lockFile);
    return std::nullopt;
}

// A copy that saves in place holds an flock on the prize file.
std::optional<WriterLock::Holder> WriterLock::inPlaceHolder() const
{
    const int fd = openRegular(m_target, O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    std::optional<Holder> holder;
    if (lockedElsewhere(fd))
        holder = holderOf(fd, false);
    ::close(fd);
    return holder;
}

} // namespace tessaron
