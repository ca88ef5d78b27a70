#include "prizes/writerlock.h"

#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace tessaron {

namespace {

int openRegular(const QString &path, int flags)
{
    const int fd
        = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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

} // namespace

WriterLock::WriterLock(const QString &target)
    : m_target(target)
    , m_lockFile(target + QStringLiteral(".lock"))
{
    // A live holder keeps its lock however long the window stays open.
    m_lockFile.setStaleLockTime(0);
}

WriterLock::~WriterLock()
{
    release();
}

void WriterLock::release()
{
    m_lockFile.unlock();
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
}

std::optional<WriterLock::Holder> WriterLock::acquire()
{
    if (auto foreign = foreignLockFile())
        return Holder {0, {}, *foreign};
    if (m_lockFile.tryLock()) {
        if (const auto holder = inPlaceHolder()) {
            m_lockFile.unlock();
            return holder;
        }
        m_way = Way::LockFile;
        return std::nullopt;
    }
    if (m_lockFile.error() == QLockFile::LockFailedError)
        return lockFileHolder();
    return acquireInPlace();
}

// QLockFile opens a lock file it finds to read who holds it, and a lock of its own that it finds
// stale while it takes over another ("<lock>.rmlock"): a FIFO there would keep it waiting, and
// /dev/zero or a huge file would be read until memory runs out. Only lstat() looks at them here.
std::optional<QString> WriterLock::foreignLockFile() const
{
    // A lock file holds a process number, a program and a host name.
    constexpr qint64 LargestLockFile = 64 * 1024;
    const QString lock = m_lockFile.fileName();
    for (const QString &path : {lock, lock + QStringLiteral(".rmlock")}) {
        struct stat status = {};
        if (::lstat(QFile::encodeName(path).constData(), &status) == 0
            && (!S_ISREG(status.st_mode) || status.st_size > LargestLockFile)) {
            return path;
        }
    }
    return std::nullopt;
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
        const Holder holder {flockHolder(m_file), {}, {}};
        ::close(m_file);
        m_file = -1;
        return holder;
    }
    if (lockFileHeld()) {
        ::close(m_file);
        m_file = -1;
        return lockFileHolder();
    }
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
        holder = Holder {flockHolder(fd), {}, {}};
    ::close(fd);
    return holder;
}

// A lock file of a live copy: QLockFile keeps an flock on it while it holds it, so a file left by a
// process that died is no lock.
bool WriterLock::lockFileHeld() const
{
    const int fd = openRegular(m_lockFile.fileName(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool held = lockedElsewhere(fd);
    ::close(fd);
    return held;
}

WriterLock::Holder WriterLock::lockFileHolder() const
{
    Holder holder;
    QString application;
    if (m_lockFile.getLockInfo(&holder.pid, &holder.host, &application)
        && holder.host == QSysInfo::machineHostName()) {
        holder.host.clear();
    }
    return holder;
}

} // namespace tessaron
