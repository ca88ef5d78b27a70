/*
 * Reads whole regular files and stamps them, so that a later look at the same path can tell
 * whether someone else changed the bytes. read() places readWholeFile between two stat() calls and
 * retries until both calls agree. changeAt() compares the stat fields first, and rereads and
 * hashes only when they differ. ofWritten() and renamed() stamp a file this program has just
 * written or moved, through its open descriptor rather than its path.
 */
#include "prizes/filestamp.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaron {

namespace {

// A full table of long names is about 80 KB; nothing a user means as a prize file is this big.
constexpr qint64 LargestFile = 64 * 1024 * 1024;

QByteArray hashOf(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace

std::variant<QByteArray, SystemError> readWholeFile(const QString &path)
{
    // O_NONBLOCK lets a FIFO or a device open at once instead of waiting for a writer; the fstat
    // below then refuses it before any read.
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return SystemError {errno};
    struct stat status = {};
    QByteArray bytes;
    int error = 0;
    if (::fstat(fd, &status) != 0) {
        error = errno;
    } else if (!S_ISREG(status.st_mode)) {
        error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
    } else if (status.st_size > LargestFile) {
        error = EFBIG;
    } else {
        // The buffer is sized from fstat. If the file shrinks, read returns 0 early, the loop
        // stops with no error, and the truncate keeps only what was read.
        bytes.resize(status.st_size);
        qsizetype done = 0;
        // A file that grows while it is read is read as far as its size said.
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                error = got < 0 ? errno : 0;
                break;
            }
            done += got;
        }
        bytes.truncate(done);
    }
    ::close(fd);
    if (error != 0)
        return SystemError {error};
    return bytes;
}

FileStamp FileStamp::identityOf(const struct stat &status)
{
    FileStamp stamp;
    stamp.m_device = status.st_dev;
    stamp.m_inode = status.st_ino;
    stamp.m_size = status.st_size;
    stamp.m_modifiedSeconds = status.st_mtim.tv_sec;
    stamp.m_modifiedNanoseconds = status.st_mtim.tv_nsec;
    stamp.m_changedSeconds = status.st_ctim.tv_sec;
    stamp.m_changedNanoseconds = status.st_ctim.tv_nsec;
    return stamp;
}

std::optional<FileStamp> FileStamp::identityOf(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<FileStamp> FileStamp::ofWritten(int fd, QByteArrayView bytes)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    FileStamp stamp = identityOf(status);
    stamp.m_hash = hashOf(bytes);
    return stamp;
}

// Copies this stamp with the status change time taken from fd, and keeps the copy only if every
// other stat field still matches. A size or modification time that moved returns the old stamp, so
// a later comparison sees the change.
FileStamp FileStamp::renamed(int fd) const
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return *this;
    FileStamp stamp = *this;
    stamp.m_changedSeconds = status.st_ctim.tv_sec;
    stamp.m_changedNanoseconds = status.st_ctim.tv_nsec;
    return stamp.sameFileAndTime(identityOf(status)) ? stamp : *this;
}

bool FileStamp::isFileAt(int fd, const QString &path)
{
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::variant<FileStamp::Reading, SystemError> FileStamp::read(const QString &path)
{
    // A file that changes under every reading is not waited for without end.
    constexpr int Attempts = 10;
    // Each attempt stats, reads and stats again. A writer that changes the file between the two
    // stats makes them differ and forces another try; after 10 failed attempts the result is
    // EAGAIN.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const auto before = identityOf(path);
        if (!before)
            return SystemError {errno};
        auto bytes = readWholeFile(path);
        if (const auto *error = std::get_if<SystemError>(&bytes))
            return *error;
        const auto after = identityOf(path);
        if (!after)
            return SystemError {errno};
        if (before->sameFileAndTime(*after)) {
            // The stamp is the stat taken after the read, which matched the one before it, so it
            // describes exactly the bytes hashed here.
            Reading reading {*after, std::move(std::get<QByteArray>(bytes))};
            reading.stamp.m_hash = hashOf(reading.bytes);
            return reading;
        }
    }
    return SystemError {EAGAIN};
}

FileStamp::Change FileStamp::changeAt(const QString &path) const
{
    const auto now = identityOf(path);
    // errno still holds the stat's error: a missing file is Missing, and any other stat failure
    // counts as Changed.
    if (!now)
        return errno == ENOENT ? Change::Missing : Change::Changed;
    if (sameFileAndTime(*now))
        return Change::Unchanged;
    // Only this slower path reads and hashes. A file that cannot be read, or whose stats never
    // settle, falls through to Changed.
    const auto current = read(path);
    if (const auto *reading = std::get_if<Reading>(&current))
        return reading->stamp.m_hash == m_hash ? Change::Unchanged : Change::Changed;
    return Change::Changed;
}

bool FileStamp::sameFileAndTime(const FileStamp &other) const
{
    // The hash is left out, so this check is cheap enough for the fast path of changeAt and for
    // read()'s before-and-after check.
    return m_device == other.m_device && m_inode == other.m_inode && m_size == other.m_size
        && m_modifiedSeconds == other.m_modifiedSeconds
        && m_modifiedNanoseconds == other.m_modifiedNanoseconds
        && m_changedSeconds == other.m_changedSeconds
        && m_changedNanoseconds == other.m_changedNanoseconds;
}

} // namespace tessaron
