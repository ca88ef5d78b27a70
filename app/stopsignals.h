#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

namespace tessaron {

// Turns the signals by which a program is told to stop — SIGTERM, SIGINT and SIGHUP — into a call
// of `closeWindow`, so that the window closes the normal way and its closing handler saves. Modal
// dialogs open at that moment are closed first: no one is there to answer them.
//
// The signal handler only writes a byte into a pipe; the event loop reads it through a socket
// notifier and does the work, outside the handler.
class StopSignals : public QObject
{
    Q_OBJECT
public:
    explicit StopSignals(std::function<void()> closeWindow, QObject *parent = nullptr);
    ~StopSignals() override;

private:
    void stop();

    std::function<void()> m_closeWindow;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace tessaron
