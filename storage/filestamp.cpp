/*
 * Takes stamps of files and compares them later, and reads whole files under those stamps. Every
 * reading opens the file, takes fstat() before and after, and hashes the bytes only when both
 * agree. The public read() and readIn() both end in readOnce(), which read() retries while the
 * file keeps changing. changeAt() and changeAfterRename() first compare identity and times, and
 * hash the file at the path a piece at a time only when those differ.
 */
#include "storage/filestamp.h"

#include <QCryptographicHash>
#include <QFile>

#include <xxhash.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaron {

namespace {

using Step = FileStamp::ReadFailure::Step;

// Owns an open descriptor and closes it on every return path, so the early returns of readOnce()
// and hashOfFileAt() leak nothing.
class Descriptor
{
public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    { }
    ~Descriptor() { ::close(m_descriptor); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Reads into bytes from at until the end of the file or of bytes; returns how far it got, or -1
// with the reason in error.
qsizetype readInto(int descriptor, QByteArray &bytes, qsizetype at, int &error)
{
    // A read interrupted by a signal (EINTR) is tried again; a short read just continues from
    // where it stopped.
    while (at < bytes.size()) {
        const ssize_t got = ::read(descriptor, bytes.data() + at, size_t(bytes.size() - at));
        if (got > 0) {
            at += got;
        } else if (got == 0) {
            // End of file: at is then less than bytes.size(), which is how callers tell that the
            // whole file fit.
            break;
        } else if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
    return at;
}

} // namespace

SystemError FileStamp::ReadFailure::systemError() const
{
    // Open, Status and Read carry the errno they failed with; the other steps have none, so each
    // is given one that fits it.
    switch (step) {
    case Step::NotAFile:
        return SystemError {S_ISDIR(mode) ? EISDIR : EINVAL};
    case Step::TooLarge:
        return SystemError {EFBIG};
    case Step::Changing:
        return SystemError {EAGAIN};
    case Step::Open:
    case Step::Status:
    case Step::Read:
        break;
    }
    return SystemError {number};
}

FileStamp FileStamp::identityOf(const struct stat &status)
{
    // No hash: a stamp built here only names the file and its times until a caller adds m_hash.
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

std::optional<FileStamp> FileStamp::identityAt(const QString &path)
{
    struct stat status = {};
    // stat() follows a link, and on failure leaves errno set, which changeAt() reads to tell a
    // missing file from one it cannot see.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return identityOf(status);
}

std::optional<QByteArray> FileStamp::bytesAt(const QString &path)
{
    auto reading = read(path);
    if (auto *whole = std::get_if<Reading>(&reading))
        return std::move(whole->bytes);
    return std::nullopt;
}

std::optional<QByteArray> FileStamp::bytesOf(int fd)
{
    struct stat status = {};
    // Sized by fstat() once; pread() reads from offset 0 whatever the descriptor's position is,
    // and leaves that position as it was.
    if (::fstat(fd, &status) != 0 || status.st_size > LargestFile)
        return std::nullopt;
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t read = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), done);
        if (read < 0 && errno == EINTR)
            continue;
        // Zero here means the file shrank since fstat(), so the bytes would be short: none is
        // returned rather than a part.
        if (read <= 0)
            return std::nullopt;
        done += read;
    }
    return bytes;
}

namespace {

// XXH3 of 128 bits over bytes given a piece at a time.
class FastHash
{
public:
    FastHash()
        : m_state(XXH3_createState())
    {
        XXH3_128bits_reset(m_state);
    }
    ~FastHash() { XXH3_freeState(m_state); }
    FastHash(const FastHash &) = delete;
    FastHash &operator=(const FastHash &) = delete;

    void addData(QByteArrayView piece) { XXH3_128bits_update(m_state, piece.data(), piece.size()); }
    QByteArray result() const
    {
        XXH128_canonical_t canonical;
        // The canonical form writes the 128 bits highest byte first, so the 16 bytes are the same
        // on every machine.
        XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(m_state));
        return QByteArray(reinterpret_cast<const char *>(canonical.digest),
                          sizeof canonical.digest);
    }

private:
    XXH3_state_t *m_state;
};

} // namespace

QByteArray FileStamp::hashOf(const TextPieces &text)
{
    FastHash hash;
    for (const QByteArrayView piece : text)
        hash.addData(piece);
    return hash.result();
}

QByteArray FileStamp::earlierHashOf(const TextPieces &text)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QByteArrayView piece : text)
        hash.addData(piece);
    return hash.result();
}

std::optional<FileStamp> FileStamp::ofWritten(int fd, const QByteArray &hash)
{
    struct stat status = {};
    if (::fstat(fd, &status) != 0)
        return std::nullopt;
    // The identity comes from the descriptor, so the stamp is of the file just written, wherever
    // its name points now.
    FileStamp stamp = identityOf(status);
    stamp.m_hash = hash;
    return stamp;
}

bool FileStamp::stampsBytes(const TextPieces &text) const
{
    return hashOf(text) == m_hash;
}

FileStamp FileStamp::renamed(int fd) const
{
    struct stat status = {};
    // Without a fresh status the old stamp is kept, and it no longer matches the moved file.
    if (::fstat(fd, &status) != 0)
        return *this;
    FileStamp stamp = *this;
    stamp.m_changedSeconds = status.st_ctim.tv_sec;
    stamp.m_changedNanoseconds = status.st_ctim.tv_nsec;
    // Only the status change time is taken over. Where device, inode, size or modification time
    // differ as well, something other than the rename changed the file, and the old stamp is
    // returned.
    return stamp.sameFileAndTime(identityOf(status)) ? stamp : *this;
}

bool FileStamp::isFileAt(int fd, const QString &path)
{
    struct stat open = {};
    struct stat named = {};
    // Both stats must succeed; stat() follows a link at path, so a link to the open file counts as
    // that file.
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

std::variant<FileStamp::Reading, FileStamp::ReadFailure> FileStamp::read(const QString &path,
                                                                         qint64 limit)
{
    // No extra flags: a link at path is followed.
    return read(AT_FDCWD, QFile::encodeName(path), 0, limit);
}

std::optional<QByteArray> FileStamp::bytesIn(int folder, const QString &name)
{
    if (auto reading = readIn(folder, name))
        return std::move(reading->bytes);
    return std::nullopt;
}

std::optional<FileStamp::Reading> FileStamp::readIn(int folder, const QString &name)
{
    // O_NOFOLLOW makes openat() fail on a link at name, so a link gives none.
    auto reading = read(folder, QFile::encodeName(name), O_NOFOLLOW, LargestFile);
    if (auto *whole = std::get_if<Reading>(&reading))
        return std::move(*whole);
    return std::nullopt;
}

std::variant<FileStamp::Reading, FileStamp::ReadFailure>
FileStamp::read(int folder, const QByteArray &name, int flags, qint64 limit)
{
    // A file that changes under every reading is not waited for without end.
    constexpr int Attempts = 10;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        auto reading = readOnce(folder, name, flags, limit);
        const auto *failure = std::get_if<ReadFailure>(&reading);
        // Any result but Changing is final, a failure included; only a file that moved under the
        // reading is read again.
        if (!failure || failure->step != Step::Changing)
            return reading;
    }
    // After ten readings that each saw the file change, it is given up as Changing.
    return ReadFailure {Step::Changing};
}

std::variant<FileStamp::Reading, FileStamp::ReadFailure>
FileStamp::readOnce(int folder, const QByteArray &name, int flags, qint64 limit)
{
    const int opened
        = ::openat(folder, name.constData(), flags | O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0)
        return ReadFailure {Step::Open, errno};
    const Descriptor file(opened);
    struct stat before = {};
    if (::fstat(file.get(), &before) != 0)
        return ReadFailure {Step::Status, errno};
    if (!S_ISREG(before.st_mode))
        return ReadFailure {Step::NotAFile, 0, before.st_mode};
    if (before.st_size > limit)
        return ReadFailure {Step::TooLarge, 0, 0, before.st_size};

    // One byte more than the file holds shows whether it grew since fstat(); then it may grow
    // up to the limit, and one byte beyond that refuses it.
    Reading reading;
    QByteArray &bytes = reading.bytes;
    int error = 0;
    // Allocated at its size: resize() would reserve room to grow, up to twice the file.
    bytes = QByteArray(qsizetype(before.st_size) + 1, Qt::Uninitialized);
    qsizetype size = readInto(file.get(), bytes, 0, error);
    // The extra byte was filled, so the file grew. The buffer widens to limit + 1 and reading goes
    // on from there; when the size already equals the limit, the resize changes nothing and
    // readInto() returns at once.
    if (size == bytes.size()) {
        bytes.resize(limit + 1);
        size = readInto(file.get(), bytes, size, error);
    }
    if (size < 0)
        return ReadFailure {Step::Read, error};
    // A file that grew past the limit while read: size is limit + 1 here.
    if (size > limit)
        return ReadFailure {Step::TooLarge, 0, 0, size};
    bytes.truncate(size);

    struct stat after = {};
    if (::fstat(file.get(), &after) != 0)
        return ReadFailure {Step::Status, errno};
    // The stamp is of the file after the reading, so a later comparison starts from the times the
    // bytes belong to.
    reading.stamp = identityOf(after);
    if (!identityOf(before).sameFileAndTime(reading.stamp))
        return ReadFailure {Step::Changing};
    // Hashed only once both fstat() calls agree, so the hash and the stamp describe the same
    // bytes.
    reading.stamp.m_hash = hashOf({bytes});
    return reading;
}

bool FileStamp::isAt(const QString &path) const
{
    const auto now = identityAt(path);
    return now && sameFileAndTime(*now);
}

bool FileStamp::isIn(int folder, const QString &name) const
{
    struct stat status = {};
    // AT_SYMLINK_NOFOLLOW stats a link itself, whose inode is never this stamp's file.
    return ::fstatat(folder, QFile::encodeName(name).constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
        && sameFileAndTime(identityOf(status));
}

FileStamp::Change FileStamp::changeAt(const QString &path) const
{
    const auto now = identityAt(path);
    if (!now)
        return errno == ENOENT ? Change::Missing : Change::Changed;
    if (sameFileAndTime(*now))
        return Change::Unchanged;
    // An empty optional from hashOfFileAt() equals no hash, so a file that cannot be read or keeps
    // changing counts as Changed.
    return hashOfFileAt(path) == m_hash ? Change::Unchanged : Change::Changed;
}

FileStamp::Change FileStamp::changeAfterRename(const QString &path,
                                               const std::optional<FileStamp> &beforeRename) const
{
    const auto now = identityAt(path);
    if (!now)
        return errno == ENOENT ? Change::Missing : Change::Changed;
    // The status change time is left out of the second comparison, since the rename moved it. An
    // empty m_hash always falls through to changeAt().
    if (!m_hash.isEmpty() && beforeRename && sameFileAndTime(*beforeRename)
        && sameFileSizeAndModified(*now)) {
        return Change::Unchanged;
    }
    return changeAt(path);
}

// A piece at a time, so that comparing a large file takes no room of its size. None for what is no
// regular file or cannot be read, and for a file that changed while it was read.
std::optional<QByteArray> FileStamp::hashOfFileAt(const QString &path)
{
    const int opened
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0)
        return std::nullopt;
    const Descriptor file(opened);
    struct stat before = {};
    if (::fstat(file.get(), &before) != 0 || !S_ISREG(before.st_mode))
        return std::nullopt;
    FastHash hash;
    // One piece of 1 MiB is reused. The loop stops at the first short piece, so a file whose size
    // is an exact multiple ends with one empty read.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    int error = 0;
    qsizetype got = piece.size();
    while (got == piece.size()) {
        got = readInto(file.get(), piece, 0, error);
        if (got < 0)
            return std::nullopt;
        hash.addData(QByteArrayView(piece).first(got));
    }
    struct stat after = {};
    // A file that changed between the two fstat() calls gives no hash, as its bytes may mix two
    // states.
    if (::fstat(file.get(), &after) != 0 || !identityOf(before).sameFileAndTime(identityOf(after)))
        return std::nullopt;
    return hash.result();
}

bool FileStamp::sameFileAndTime(const FileStamp &other) const
{
    // Adds the status change time, which no program can set back, to the comparison below.
    return sameFileSizeAndModified(other) && m_changedSeconds == other.m_changedSeconds
        && m_changedNanoseconds == other.m_changedNanoseconds;
}

bool FileStamp::sameFileSizeAndModified(const FileStamp &other) const
{
    return m_device == other.m_device && m_inode == other.m_inode && m_size == other.m_size
        && m_modifiedSeconds == other.m_modifiedSeconds
        && m_modifiedNanoseconds == other.m_modifiedNanoseconds;
}

} // namespace tessaron
