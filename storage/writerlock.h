#pragma once

#include "storage/pathguard.h"
#include "storage/systemerror.h"

#include <QString>

#include <optional>

namespace tessaron {

// Lets one copy of the program at a time write a prize file. On one machine the authority is the
// file's PathGuard, which no one can remove; the lock file "<target>.lock" beside it keeps out the
// copies of other machines that share the folder, and those of earlier versions of the program.
// The kernel's lock on it (flock) is what counts: a copy holds the lock for as long as its process
// lives, and a lock file that no process holds, whatever it says (empty after a full disk, a
// process number now used by another program, another user's copy that was killed), is taken over
// without a word. What the file says, the holder's process number, program and machine, is only
// for the message that refuses a second copy; it is written in the form that earlier versions of
// the program read. Something other than a regular file at the lock file's name (a link, a FIFO, a
// folder, which another user may have put in a shared folder) is never opened or followed: the
// run goes on without the lock file, kept apart from the copies of this machine by the guard.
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

    // The process that holds the lock, as far as it can be told.
    struct Holder
    {
        // 0 where it cannot be told.
        qint64 pid = 0;
        // The user it runs as, where that is another user.
        QString user;
        // The machine it runs on, where that is another machine (a shared folder).
        QString host;
        // Its name, as the system gives it for a process of this machine, or as the lock file
        // says for one of another: "tessaron" for this program. Anyone may hold a lock.
        QString program;
        // The file whose lock it holds: the lock file, or the prize file; empty for the guard.
        QString lockedFile;

        bool isThisProgram() const;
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
    // Why the lock file could not be made in a folder that lets files be made (a full disk, no
    // more files): the run cannot keep other copies out, and must not go on.
    std::optional<SystemError> lockFileError() const { return m_lockFileError; }
    // Why the lock file could not say who holds it (a full disk): the lock holds all the same.
    std::optional<SystemError> sayingError() const { return m_sayingError; }
    // The thing at the lock file's name that is no lock file, where the run goes on without one.
    QString foreignLock() const { return m_foreignLock; }
    // The prize file is now at target, its folder moved or renamed with the lock file in it.
    void moved(const QString &target);
    // In place: the prize file, open and locked; -1 where there is no file to lock.
    int file() const { return m_file; }
    // In place: why the prize file cannot be written, when it cannot.
    std::optional<SystemError> inPlaceError() const { return m_inPlaceError; }
    // In place: another program put a new file at the prize file's name. It is opened and locked
    // in the place of the one before; or the reason why not, the old one staying.
    std::optional<SystemError> reopenInPlace();

private:
    std::optional<Holder> acquireLockFile();
    std::optional<Holder> acquireWithoutLockFile();
    std::optional<Holder> acquireInPlace();
    std::optional<Holder> inPlaceHolder() const;
    Holder holderOf(int fd, const QString &path, bool isLockFile) const;
    void sayWhoHolds(int fd);

    QString m_target;
    QString m_lockPath;
    PathGuard m_guard;
    QString m_foreignLock;
    int m_lockFile = -1;
    Way m_way = Way::LockFile;
    std::optional<SystemError> m_lockFileError;
    std::optional<SystemError> m_sayingError;
    int m_file = -1;
    std::optional<SystemError> m_inPlaceError;
};

} // namespace tessaron
