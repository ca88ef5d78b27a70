#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <sys/types.h>

namespace tessaron {

class RecordKeeper;

// Whether the kernel tells of every change of a file on a file system of this type (statfs()'s
// f_type). It does on a local disk; it does not where other machines change the file (NFS,
// SMB/CIFS, 9P, Ceph, AFS and the cluster file systems: the kernel sees only this machine's
// writes) nor on FUSE, whose daemon changes files the kernel never sees written.
//     0xEF53 (ext4) -> true        0x6969 (NFS) -> false        0x65735546 (FUSE) -> false
bool fileSystemTellsChanges(quint32 type);

// Has the keeper look for another program's change of the prize file (RecordKeeper::
// lookForOutsideChange) when the file may have changed, and at no other time: the window wakes
// for nothing while nothing changes. The kernel tells (inotify, through QFileSystemWatcher) of
// writes to the file itself and of files made, removed or renamed in its folder, as another
// program's save renames a new file over it. A burst of those (a file made, then renamed over
// this one) is one look, SettleMs after the first. A look refused because the keeper is saving or
// busy otherwise is made once it is done. Where the kernel would not tell (fileSystemTellsChanges)
// or gives no watch (its limit of watches reached), it looks every PollMs instead.
//
// The file and its folder are watched again, as RecordKeeper::target() names them now, before
// each look and after each save and look: the folder may have moved, and a file renamed over the
// watched one is another file, whose watch the kernel drops with the old one.
class ChangeWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int SettleMs = 50;
    static constexpr int PollMs = 1000;

    // The keeper must outlive the watch.
    explicit ChangeWatch(RecordKeeper &keeper, QObject *parent = nullptr);

    // From a file read on: looks once, and from then on as the file changes.
    void start();
    // Looks no more: the window closes.
    void stop();
    // Whether it looks every PollMs, for lack of the kernel's word.
    bool isPolling() const { return m_poll.isActive(); }

private:
    // A path watched, and the file it named then.
    struct Watched
    {
        QString path;
        dev_t device = 0;
        ino_t inode = 0;
    };
    enum class Watch { Watched, Missing, Refused };

    void look();
    void keeperDone();
    void watchTarget();
    Watch follow(Watched &watched, const QString &path);
    void unwatch(Watched &watched);
    void changeSeen();

    RecordKeeper &m_keeper;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QTimer m_poll;
    bool m_started = false;
    // The folder whose file system was last asked, and whether the kernel tells of its changes
    // and gave the watches asked for.
    QString m_kindOf;
    bool m_told = true;
    Watched m_folder;
    Watched m_file;
    // A change was seen while the keeper could not look.
    bool m_lookOwed = false;
};

} // namespace tessaron
