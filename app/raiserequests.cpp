#include "app/raiserequests.h"

#include <QCryptographicHash>
#include <QSocketNotifier>

#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace tessaron {

namespace {

// An abstract address begins with a zero byte; its length is given, not ended by one.
socklen_t abstractAddress(const QByteArray &name, sockaddr_un &address)
{
    address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name.constData(), name.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

} // namespace

RaiseRequests::RaiseRequests(const QString &prizeFile, QObject *parent)
    : QObject(parent)
{
    sockaddr_un address;
    const socklen_t length = abstractAddress(socketName(prizeFile), address);
    m_socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Without it the window just cannot be called forward; the file is locked all the same.
    if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0
        || ::listen(m_socket, 4) != 0) {
        qWarning("Tessaron: no socket for a second copy to call this window forward");
        return;
    }
    auto *calls = new QSocketNotifier(m_socket, QSocketNotifier::Read, this);
    connect(calls, &QSocketNotifier::activated, this, [this] {
        int caller = -1;
        while ((caller = ::accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC)) >= 0)
            ::close(caller);
        emit raiseRequested();
    });
}

RaiseRequests::~RaiseRequests()
{
    if (m_socket >= 0)
        ::close(m_socket);
}

bool RaiseRequests::ask(const QString &prizeFile)
{
    sockaddr_un address;
    const socklen_t length = abstractAddress(socketName(prizeFile), address);
    // Not blocking: a copy that is stopped and no longer accepts calls fills its queue, and a
    // connect to a full queue would wait until it accepts.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const bool heard
        = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0;
    if (fd >= 0)
        ::close(fd);
    return heard;
}

QByteArray RaiseRequests::socketName(const QString &prizeFile)
{
    const QByteArray file
        = QCryptographicHash::hash(prizeFile.toUtf8(), QCryptographicHash::Sha256).toHex();
    return "tessaron-" + QByteArray::number(::getuid()) + '-' + file.left(32);
}

} // namespace tessaron
