#pragma once

#include "prizes/systemerror.h"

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
class FileStamp
{
public:
    struct Reading;

    // Reads the file at path whole and stamps it. Identity and time are taken before and after
    // the reading, so that the bytes are known to be the stamped file's.
    static std::variant<Reading, SystemError> read(const QString &path);
    // The stamp of the open file fd, whose bytes the caller has just written.
    static std::optional<FileStamp> ofWritten(int fd, QByteArrayView bytes);
    // This stamp of the open file fd taken again after a rename, which changes the status change
    // time of the file it moves. A file that changed otherwise meanwhile (its size or modification
    // time) keeps this stamp, which no longer matches it.
    FileStamp renamed(int fd) const;
    // Whether the open file fd is the file at path.
    static bool isFileAt(int fd, const QString &path);

    enum class Change { Unchanged, Changed, Missing };
    // Whether the file at path holds other bytes than the file this stamp was taken of. The same
    // file with the same size and times has not changed; any other is compared by its bytes, so
    // a file that was only touched, or replaced by the same bytes, has not changed either. A file
    // that cannot be read to compare (no permission, say) has changed.
    Change changeAt(const QString &path) const;

private:
    static std::optional<FileStamp> identityOf(const QString &path);
    static FileStamp identityOf(const struct stat &status);
    bool sameFileAndTime(const FileStamp &other) const;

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

// The bytes of the regular file at path. A file that is not regular (a folder, a FIFO, a device)
// is refused without waiting on it, and so is one beyond a size no prize file comes near.
std::variant<QByteArray, SystemError> readWholeFile(const QString &path);

} // namespace tessaron
