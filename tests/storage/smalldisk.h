// A small disk that only root may make, for tests of a full one.
#pragma once

#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace recordfiles {

// A tmpfs of 64 KiB mounted on a temporary folder, and a file that fills it.
class SmallDisk
{
public:
    // options: more of tmpfs's own, as ",nr_inodes=2".
    explicit SmallDisk(const QByteArray &options = {})
    {
        if (::mount("tessaron-test", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                    QByteArray("size=64k,mode=0755" + options).constData())
            != 0) {
            m_error = QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    ~SmallDisk() { ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH); }

    QString error() const { return m_error; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString path() const { return m_dir.path(); }

    void fill()
    {
        const int fd = ::open(QFile::encodeName(filler()).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const QByteArray block(4096, 'x');
        while (::write(fd, block.constData(), block.size()) > 0) { }
        ::close(fd);
    }

    void free() { QFile::remove(filler()); }

private:
    QString filler() const { return m_dir.filePath(QStringLiteral("filler")); }

    QTemporaryDir m_dir;
    QString m_error;
};

} // namespace recordfiles
