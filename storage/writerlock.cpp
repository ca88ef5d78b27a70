#include "storage/writerlock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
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

// The name of user, where that is not this program's user.
QString otherUserNamed(uid_t user)
{
    if (user == ::getuid())
        return {};
    passwd entry = {};
    passwd *found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(user);
}

// The user a local process runs as, where that is not this program's user.
QString otherUserOf(qint64 pid)
{
    struct stat status = {};
    const QByteArray process = "/proc/" + QByteArray::number(pid);
    if (pid <= 0 || ::stat(process.constData(), &status) != 0)
        return {};
    return otherUserNamed(status.st_uid);
}

// The name the system gives a local process ("tessaron"), empty where it cannot be told.
QString programOf(qint64 pid)
{
    if (pid <= 0)
        return {};
    QFile name(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!name.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(name.readAll().trimmed());
}

bool isSameFile(int fd, const QString &path)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

bool WriterLock::Holder::isThisProgram() const
{
    return program == QLatin1String("tessaron");
}

WriterLock::WriterLock(const QString &target)
    : m_target(target)
    , m_lockPath(target + QStringLiteral(".lock"))
    , m_guard(target)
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
    m_guard.release();
}

std::optional<WriterLock::Holder> WriterLock::acquire()
{
    if (const auto guarded = m_guard.acquire()) {
        Holder holder;
        holder.pid = guarded->pid;
        holder.program = programOf(guarded->pid);
        if (guarded->pid != 0)
            holder.user = otherUserNamed(guarded->user);
        return holder;
    }
    struct stat status = {};
    const bool foreign = ::lstat(QFile::encodeName(m_lockPath).constData(), &status) == 0
        && !S_ISREG(status.st_mode);
    m_foreignLock = foreign ? m_lockPath : QString();
    const auto holder = foreign ? acquireWithoutLockFile() : acquireLockFile();
    if (holder)
        release();
    return holder;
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
            // Something came at the name that is no lock file.
            if (errno == EINVAL || errno == ELOOP) {
                m_foreignLock = m_lockPath;
                return acquireWithoutLockFile();
            }
            // A folder that is missing is told by reading the file.
            if (errno != ENOENT && errno != ENOTDIR)
                m_lockFileError = SystemError {errno};
            return std::nullopt;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const Holder holder = holderOf(fd, m_lockPath, true);
            ::close(fd);
            return holder;
        }
        if (!isSameFile(fd, m_lockPath)) {
            ::close(fd);
            continue;
        }
        m_lockFile = fd;
        if (const auto holder = inPlaceHolder())
            return holder;
        sayWhoHolds(fd);
        return std::nullopt;
    }
    return Holder {};
}

// The guard alone keeps the copies of this machine apart; a copy saving in place still holds the
// prize file.
std::optional<WriterLock::Holder> WriterLock::acquireWithoutLockFile()
{
    const QByteArray folder = QFile::encodeName(QFileInfo(m_target).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return acquireInPlace();
    m_way = Way::LockFile;
    return inPlaceHolder();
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

WriterLock::Holder WriterLock::holderOf(int fd, const QString &path, bool isLockFile) const
{
    Holder holder;
    holder.lockedFile = path;
    // A local holder is in the kernel's table; one on another machine (a shared folder) is known
    // only by what it wrote in the lock file.
    holder.pid = flockHolder(fd);
    if (holder.pid != 0 || !isLockFile) {
        holder.user = otherUserOf(holder.pid);
        holder.program = programOf(holder.pid);
        return holder;
    }
    char text[512] = {};
    const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
    const QList<QByteArray> lines = QByteArray(text, std::max<ssize_t>(length, 0)).split('\n');
    holder.pid = lines.value(0).toLongLong();
    holder.program = QString::fromUtf8(lines.value(1));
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
        const Holder holder = holderOf(m_file, m_target, false);
        ::close(m_file);
        m_file = -1;
        return holder;
    }
    const int lockFile = openRegular(m_lockPath, O_RDONLY);
    if (lockFile >= 0 && lockedElsewhere(lockFile)) {
        const Holder holder = holderOf(lockFile, m_lockPath, true);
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
        holder = holderOf(fd, m_target, false);
    ::close(fd);
    return holder;
}

std::optional<SystemError> WriterLock::reopenInPlace()
{
    const int fd = openRegular(m_target, O_RDWR);
    if (fd < 0)
        return SystemError {errno};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return SystemError {error};
    }
    if (m_file >= 0)
        ::close(m_file);
    m_file = fd;
    m_inPlaceError.reset();
    return std::nullopt;
}

} // namespace tessaron
