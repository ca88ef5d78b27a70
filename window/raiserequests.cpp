#include "window/raiserequests.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include <unistd.h>

namespace tessaron {

RaiseRequests::RaiseRequests(QWidget *window, const QString &prizeFile)
    : QObject(window)
    , m_window(window)
    , m_server(new QLocalServer(this))
{
    // An abstract socket has no file that a killed copy could leave behind.
    m_server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *caller = m_server->nextPendingConnection())
            caller->deleteLater();
        bringToFront();
    });
    // Without it the window just cannot be called forward; the file is locked all the same.
    if (!m_server->listen(serverName(prizeFile)))
        qWarning("%s", qUtf8Printable(m_server->errorString()));
}

bool RaiseRequests::ask(const QString &prizeFile)
{
    QLocalSocket socket;
    socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(serverName(prizeFile));
    const bool heard = socket.waitForConnected(1000);
    socket.disconnectFromServer();
    return heard;
}

QString RaiseRequests::serverName(const QString &prizeFile)
{
    const QByteArray file
        = QCryptographicHash::hash(prizeFile.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("tessaron-%1-%2").arg(::getuid()).arg(QString::fromLatin1(file.left(32)));
}

void RaiseRequests::bringToFront()
{
    m_window->setWindowState((m_window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace tessaron
