#pragma once

#include <QObject>

#include <functional>

class QSessionManager;
class QSocketNotifier;

namespace tessaron {

// Turns the ways a desktop program is told to stop while its window is open — SIGTERM, SIGINT and
// SIGHUP, and the desktop session ending — into a call of `closeWindow`, so that the window closes
// the normal way and its closing handler saves. Modal dialogs open at that moment are closed first:
// no one is there to answer them.
//
// The signal handler only writes a byte into a pipe; the event loop reads it through a socket
// notifier and does the work, outside the handler.
class ShutdownRequests : public QObject
{
    Q_OBJECT
public:
    explicit ShutdownRequests(std::function<void()> closeWindow, QObject *parent = nullptr);
    ~ShutdownRequests() override;

private:
    void stop();

    std::function<void()> m_closeWindow;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tessaron
