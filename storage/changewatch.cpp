#include "storage/changewatch.h"

#include "storage/recordkeeper.h"

#include <QFile>
#include <QFileInfo>

#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <utility>

namespace tessaron {

namespace {

// The types linux/magic.h leaves out.
constexpr quint32 Gfs2Magic = 0x01161970;
constexpr quint32 LustreMagic = 0x0BD00BD0;
constexpr quint32 VirtualBoxSharedFolderMagic = 0x786F4256;

} // namespace

bool fileSystemTellsChanges(quint32 type)
{
    switch (type) {
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
    case AFS_SUPER_MAGIC:
    case AFS_FS_MAGIC:
    case CODA_SUPER_MAGIC:
    case NCP_SUPER_MAGIC:
    case OCFS2_SUPER_MAGIC:
    case Gfs2Magic:
    case LustreMagic:
    case VirtualBoxSharedFolderMagic:
    case FUSE_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

ChangeWatch::ChangeWatch(RecordKeeper &keeper, QObject *parent)
    : QObject(parent)
    , m_keeper(keeper)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    m_poll.setInterval(PollMs);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ChangeWatch::changeSeen);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ChangeWatch::changeSeen);
    connect(&m_settle, &QTimer::timeout, this, &ChangeWatch::look);
    connect(&m_poll, &QTimer::timeout, this, &ChangeWatch::look);
    connect(&keeper, &RecordKeeper::saveEnded, this, &ChangeWatch::keeperDone);
    connect(&keeper, &RecordKeeper::workEnded, this, &ChangeWatch::keeperDone);
}

void ChangeWatch::start()
{
    m_started = true;
    look();
}

void ChangeWatch::stop()
{
    m_started = false;
    m_lookOwed = false;
    m_settle.stop();
    m_poll.stop();
    unwatch(m_file);
    unwatch(m_folder);
}

// The first change of a burst: the others come within SettleMs, and the look sees them all.
void ChangeWatch::changeSeen()
{
    if (m_started && !m_settle.isActive())
        m_settle.start();
}

// The watch comes first: a change after it is told again, one before it is seen by this look.
void ChangeWatch::look()
{
    watchTarget();
    m_lookOwed = !m_keeper.lookForOutsideChange();
}

void ChangeWatch::keeperDone()
{
    if (!m_started)
        return;
    if (m_lookOwed)
        look();
    else
        watchTarget();
}

void ChangeWatch::watchTarget()
{
    const QString file = m_keeper.target();
    const QString folder = QFileInfo(file).path();
    // Asked once a folder: on a network file system statfs() asks the server. A folder that
    // cannot be asked has moved since the keeper last followed it; the watch on it follows it.
    if (folder != m_kindOf) {
        struct statfs fileSystem = {};
        if (::statfs(QFile::encodeName(folder).constData(), &fileSystem) == 0) {
            m_kindOf = folder;
            m_told = fileSystemTellsChanges(quint32(fileSystem.f_type));
        }
    }
    if (m_told) {
        // A file missing is told by its folder when it comes back; a folder missing has moved, and
        // its watch still tells.
        const Watch folderWatch = follow(m_folder, folder);
        const Watch fileWatch = follow(m_file, file);
        // The kernel's limit of watches, reached: this folder is polled from now on.
        if (folderWatch == Watch::Refused || fileWatch == Watch::Refused)
            m_told = false;
    }
    if (!m_told) {
        unwatch(m_file);
        unwatch(m_folder);
    }
    if (m_told && !m_folder.path.isEmpty())
        m_poll.stop();
    else if (!m_poll.isActive())
        m_poll.start();
}

// Watches path as it is now. The kernel watches a file, not a name: a watch stays on the file
// wherever it moves, and a file put at the name in its place is not watched until it is added.
ChangeWatch::Watch ChangeWatch::follow(Watched &watched, const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return Watch::Missing;
    const bool stillWatched
        = m_watcher.files().contains(path) || m_watcher.directories().contains(path);
    if (stillWatched && watched.path == path && watched.device == status.st_dev
        && watched.inode == status.st_ino)
        return Watch::Watched;
    const Watched was = std::exchange(watched, {});
    // Qt holds one watch a name; under a new name, the old goes only after the new is added, so
    // that a folder moved keeps the kernel's watch it had.
    if (was.path == path)
        m_watcher.removePath(path);
    const bool added = m_watcher.addPath(path);
    if (!was.path.isEmpty() && was.path != path)
        m_watcher.removePath(was.path);
    if (!added)
        return QFileInfo::exists(path) ? Watch::Refused : Watch::Missing;
    watched = {path, status.st_dev, status.st_ino};
    return Watch::Watched;
}

void ChangeWatch::unwatch(Watched &watched)
{
    if (!watched.path.isEmpty())
        m_watcher.removePath(std::exchange(watched, {}).path);
}

} // namespace tessaron
