#include "storage/pathguard.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessaron {

namespace {

// "\0tessaron-" and 32 hexadecimal digits of the hash of the folder's device and inode and the
// file's name; none where the folder is not there.
std::optional<sockaddr_un> addressOf(const QString &target, socklen_t &length)
{
    const QFileInfo file(target);
    struct stat folder = {};
    if (::stat(QFile::encodeName(file.absolutePath()).constData(), &folder) != 0)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(quint64(folder.st_dev)) + ':'
                 + QByteArray::number(quint64(folder.st_ino)) + ':');
    hash.addData(QFile::encodeName(file.fileName()));
    const QByteArray name = "tessaron-" + hash.result().toHex().left(32);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // An abstract name begins with a NUL byte and is no file.
    std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
    length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

// Who listens at address: the credentials the kernel gives of the socket's owner.
PathGuard::Holder holderAt(const sockaddr_un &address, socklen_t length)
{
    PathGuard::Holder holder;
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return holder;
    ucred credentials = {};
    socklen_t size = sizeof credentials;
    if (::connect(probe, reinterpret_cast<const sockaddr *>(&address), length) == 0
        && ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0) {
        holder.pid = credentials.pid;
        holder.user = credentials.uid;
    }
    ::close(probe);
    return holder;
}

} // namespace

PathGuard::PathGuard(const QString &target)
    : m_target(target)
{ }

PathGuard::~PathGuard()
{
    release();
}

std::optional<PathGuard::Holder> PathGuard::acquire()
{
    if (m_socket >= 0)
        return std::nullopt;
    socklen_t length = 0;
    const auto address = addressOf(m_target, length);
    if (!address)
        return std::nullopt;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0)
        return std::nullopt;
    if (::bind(socket, reinterpret_cast<const sockaddr *>(&*address), length) != 0) {
        const int error = errno;
        ::close(socket);
        if (error == EADDRINUSE)
            return holderAt(*address, length);
        // No sockets to be had (a sandbox): the lock file alone keeps copies apart.
        return std::nullopt;
    }
    // Listening, so that a copy refused can learn who holds it; no connection is ever taken.
    ::listen(socket, 64);
    m_socket = socket;
    return std::nullopt;
}

void PathGuard::release()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

} // namespace tessaron
