#pragma once

#include <QObject>
#include <QThread>

#include <utility>

namespace tessaron {

// A thread of its own for work that may wait for the disk, so that the window never does: the
// work handed to it runs there one piece at a time, in the order it was handed, and its result
// comes back as a value to the thread that made this object. The keepers of the prize file and
// of the board each write through one.
class WorkThread : public QObject
{
    Q_OBJECT
public:
    explicit WorkThread(const QString &name, QObject *parent = nullptr);
    // Waits for the work that runs; what was handed and has not begun is dropped, and so are the
    // results still on their way back.
    ~WorkThread() override;

    // Runs work() there, then done(its result) on the thread that made this object; done is
    // dropped if this object goes first.
    template <typename Work, typename Done> void run(Work work, Done done)
    {
        QMetaObject::invokeMethod(
            &m_there,
            [this, work = std::move(work), done = std::move(done)]() mutable {
                auto result = work();
                QMetaObject::invokeMethod(
                    this,
                    [done = std::move(done), result = std::move(result)]() mutable {
                        done(std::move(result));
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }
    // Runs work() there, with no result to hand back.
    template <typename Work> void run(Work work)
    {
        QMetaObject::invokeMethod(&m_there, std::move(work), Qt::QueuedConnection);
    }
    // Waits until the work handed so far has run: as the window closes.
    void waitForWork();

private:
    QThread m_thread;
    // Lives on m_thread: what is handed to it runs there.
    QObject m_there;
};

} // namespace tessaron
