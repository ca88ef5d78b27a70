#include "firstframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace tessaron {

namespace {

// Watches the window for its first paint. The window's paint event comes first in the frame; the
// children are painted and the frame is flushed to the display in the same call, so the moment is
// taken one turn of the event loop later, when the frame is out.
class FirstFrameWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(this, &FirstFrameWatch::reportFrame, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void reportFrame()
    {
        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        QCoreApplication::quit();
    }

    bool m_painted = false;
};

} // namespace

void quitAfterFirstFrame(QWidget &window)
{
    window.installEventFilter(new FirstFrameWatch(&window));
}

} // namespace tessaron
