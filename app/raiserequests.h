#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace tessaron {

// Lets a second copy of the program bring the open window to the front. The copy that holds a prize
// file listens on a local socket named after the file (its path with links followed) and the user;
// a copy that finds the file taken connects to it, and the open copy hears raiseRequested. X11 lets
// a window come forward this way; Wayland lets no program raise a window without a token from the
// user's own action, so there the window stays where it is.
//
// The socket is in Linux's abstract namespace: it has no file that a killed copy could leave
// behind. Plain POSIX sockets, not Qt Network, which would cost the start-up another library.
class RaiseRequests : public QObject
{
    Q_OBJECT
public:
    RaiseRequests(const QString &prizeFile, QObject *parent);
    ~RaiseRequests() override;

    // Asks the copy that holds prizeFile to bring its window forward; whether it was there to ask.
    static bool ask(const QString &prizeFile);

signals:
    void raiseRequested();

private:
    static QByteArray socketName(const QString &prizeFile);

    int m_socket = -1;
};

} // namespace tessaron
