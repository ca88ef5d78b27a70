#pragma once

#include "prizes/systemerror.h"

#include <QLockFile>
#include <QString>

#include <optional>

namespace tessaron {

// Lets one copy of the program at a time write a prize file. The lock is the file "<target>.lock"
// beside it, a QLockFile: it names the process that holds it, and a lock whose process has died
// (killed, or its X connection lost) is taken over by the next start.
//
// Where the folder lets no file be made but the prize file itself is writable, the prize file is
// locked instead (flock) and saved in place. Each way also looks for the other, so that two copies
// that see the folder differently (run by different users) still keep each other out: a lock file
// is taken before the prize file is tested, and the prize file is locked before the lock file is
// tested, so of two copies starting together at least one sees the other.
class WriterLock
{
public:
    enum class Way {
        // The lock file: saves replace the prize file by a new one.
        LockFile,
        // The prize file itself: saves write over it.
        InPlace,
    };

    // What keeps the lock: the copy that holds it, or a thing at the lock file's name that no copy
    // made.
    struct Holder
    {
        // 0 where it cannot be told.
        qint64 pid = 0;
        // The machine it runs on, where that is another machine (a shared folder).
        QString host;
        // The path of a FIFO, a device, a link, a folder or a file larger than any lock at one of
        // the names QLockFile uses: it would wait on it or read it without end, so the lock is
        // refused without opening it.
        QString foreign;
    };

    explicit WriterLock(const QString &target);
    ~WriterLock();
    WriterLock(const WriterLock &) = delete;
    WriterLock &operator=(const WriterLock &) = delete;

    // Takes the lock for the rest of the run, or returns the copy that holds it. Where neither
    // way can lock (no folder, no file), it goes on unlocked: reading the file tells what is wrong.
    std::optional<Holder> acquire();
    void release();

    Way way() const { return m_way; }
    // In place: the prize file, open and locked; -1 where there is no file to lock.
    int file() const { return m_file; }
    // In place: why the prize file cannot be written, when it cannot.
    std::optional<SystemError> inPlaceError() const { return m_inPlaceError; }

private:
    std::optional<QString> foreignLockFile() const;
    std::optional<Holder> acquireInPlace();
    std::optional<Holder> inPlaceHolder() const;
    bool lockFileHeld() const;
    Holder lockFileHolder() const;

    QString m_target;
    QLockFile m_lockFile;
    Way m_way = Way::LockFile;
    int m_file = -1;
    std::optional<SystemError> m_inPlaceError;
};

} // namespace tessaron
