#pragma once

#include <QString>

#include <optional>

namespace tessaron {

// A claim on one prize file that only a living process holds and that no one can remove or
// replace: an abstract Unix socket, named after the file's folder (its device and inode, which
// stay when the folder is moved or renamed; not the file's own inode, which every save replaces)
// and the file's name. A lock file can be deleted while a copy runs, or another user can put a
// link at its name; this guard still keeps a second copy on the same machine out. It goes with
// the process, however it ends.
class PathGuard
{
public:
    // The process that holds the guard, as the kernel tells it.
    struct Holder
    {
        qint64 pid = 0;
        uint user = 0;
    };

    explicit PathGuard(const QString &target);
    ~PathGuard();
    PathGuard(const PathGuard &) = delete;
    PathGuard &operator=(const PathGuard &) = delete;

    // Takes the guard for as long as this lives, or returns the process that holds it (with pid
    // 0 where it cannot be told). A file whose folder cannot be found has no guard: reading it
    // tells what is wrong.
    std::optional<Holder> acquire();
    void release();
    bool isHeld() const { return m_socket >= 0; }

private:
    QString m_target;
    int m_socket = -1;
};

} // namespace tessaron
