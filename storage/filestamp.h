#pragma once

#include "format/textpieces.h"
#include "storage/systemerror.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <variant>

struct stat;

namespace tessaron {

// What a file was when this program last read or wrote it, to tell later whether anyone else has
// changed it since: which file it is (device and inode), its size, its modification and status
// change times to the nanosecond, and a hash of its bytes. The status change time is the one no
// program can set back, so a file written over with its old time restored still counts as new.
// The hash only tells bytes apart, so it is a fast one (XXH3, 128 bits): a save hashes what it
// writes once, and never reads the file back to stamp it.
class FileStamp
{
public:
    struct Reading;
    struct ReadFailure;

    // Beyond the largest prize file (82 MiB), whose every name is as long as the file has room
    // for; nothing a user means as a prize file is this big.
    static constexpr qint64 LargestFile = 128 * 1024 * 1024;

    // Reads the regular file at path whole, at most limit bytes of it, and stamps it. Nothing
    // here waits: a FIFO or a device opens at once (O_NONBLOCK) without becoming the controlling
    // terminal (O_NOCTTY), and is refused by what the opened file is, before any read. Identity
    // and times of the open file are taken before and after the reading, so that the bytes are
    // known to be the stamped file's; a file that changes under every reading is given up.
    static std::variant<Reading, ReadFailure> read(const QString &path, qint64 limit = LargestFile);
    // The bytes of the regular file at path, as read() reads them; none where it cannot.
    static std::optional<QByteArray> bytesAt(const QString &path);
    // The same for the file name in the open folder folder; none for a link.
    static std::optional<QByteArray> bytesIn(int folder, const QString &name);
    // The file name in the open folder folder, read and stamped as read() does; none for a link.
    static std::optional<Reading> readIn(int folder, const QString &name);
    // The whole of the open file fd as it is now, at most LargestFile bytes.
    static std::optional<QByteArray> bytesOf(int fd);
    // The stamp of the open file fd, whose bytes the caller has just written: hash is theirs
    // (hashOf()).
    static std::optional<FileStamp> ofWritten(int fd, const QByteArray &hash);
    // The file at path as stat() tells it, without a hash; none where there is no file.
    static std::optional<FileStamp> identityAt(const QString &path);
    // This stamp of the open file fd taken again after a rename, which changes the status change
    // time of the file it moves. A file that changed otherwise meanwhile (its size or modification
    // time) keeps this stamp, which no longer matches it.
    FileStamp renamed(int fd) const;
    // Whether the open file fd is the file at path.
    static bool isFileAt(int fd, const QString &path);
    // Whether the file at path is the file this stamp was taken of, of the same size and times:
    // one stat(), no reading.
    bool isAt(const QString &path) const;
    // The same for the file name in the open folder folder, a link at the name not followed.
    bool isIn(int folder, const QString &name) const;

    enum class Change { Unchanged, Changed, Missing };
    // Whether the file at path holds other bytes than the file this stamp was taken of. The same
    // file with the same size and times has not changed; any other is compared by the hash of
    // its bytes, read a piece at a time, so a file that was only touched, or replaced by the same
    // bytes, has not changed either. A file that cannot be read to compare (no permission, say),
    // or that changes while it is read, has changed.
    Change changeAt(const QString &path) const;
    // The same for the file at path that a rename moved there (the swap of a save), which changed
    // its status change time: beforeRename is the file as it stood at its old name just before
    // the rename. Where that was this stamp's file, of the same size and times, and path holds
    // the same file, of the same size and modification time, nothing changed it and nothing is
    // read; otherwise it is compared as changeAt() compares.
    Change changeAfterRename(const QString &path,
                             const std::optional<FileStamp> &beforeRename) const;
    // Whether the bytes this stamp was taken of are these.
    bool stampsBytes(const TextPieces &text) const;
    // The hash of the bytes this stamp was taken of, empty for no file.
    QByteArray hash() const { return m_hash; }
    // The hash of these bytes: XXH3's 128 bits, as 16 bytes, the highest first.
    static QByteArray hashOf(const TextPieces &text);
    // The hash that earlier versions of the program stamped bytes with (SHA-256), which the names
    // of their saves' leftovers still hold.
    static QByteArray earlierHashOf(const TextPieces &text);

private:
    static std::variant<Reading, ReadFailure> read(int folder, const QByteArray &name, int flags,
                                                   qint64 limit);
    static std::variant<Reading, ReadFailure> readOnce(int folder, const QByteArray &name,
                                                       int flags, qint64 limit);
    static std::optional<QByteArray> hashOfFileAt(const QString &path);
    static FileStamp identityOf(const struct stat &status);
    bool sameFileAndTime(const FileStamp &other) const;
    bool sameFileSizeAndModified(const FileStamp &other) const;

    quint64 m_device = 0;
    quint64 m_inode = 0;
    qint64 m_size = 0;
    qint64 m_modifiedSeconds = 0;
    qint64 m_modifiedNanoseconds = 0;
    qint64 m_changedSeconds = 0;
    qint64 m_changedNanoseconds = 0;
    QByteArray m_hash;
};

struct FileStamp::Reading
{
    FileStamp stamp;
    QByteArray bytes;
};

// Why FileStamp::read read nothing.
struct FileStamp::ReadFailure
{
    enum class Step {
        Open,
        Status,
        NotAFile, // a folder, a FIFO, a device, a socket
        TooLarge,
        Read,
        Changing, // changed under every reading
    };

    Step step = Step::Open;
    // errno, after Open, Status and Read.
    int number = 0;
    // The file's type and mode bits, for NotAFile.
    uint mode = 0;
    // For TooLarge: the file's size, or the limit and one byte when it grew beyond it while read.
    qint64 size = 0;

    // The system error that names it: EISDIR or EINVAL for what is no file, EFBIG for a file too
    // large, EAGAIN for one that kept changing.
    SystemError systemError() const;
};

} // namespace tessaron
