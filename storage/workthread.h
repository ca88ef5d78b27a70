#pragma once

#include <QEvent>
#include <QObject>
#include <QThread>

#include <deque>
#include <functional>
#include <mutex>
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
        m_there.post([this, work = std::move(work), done = std::move(done)]() mutable {
            auto result = work();
            m_here.post([done = std::move(done), result = std::move(result)]() mutable {
                done(std::move(result));
            });
        });
    }
    // Waits until the work handed so far has run: as the window closes.
    void waitForWork();

private:
    // Calls run in turn on the thread this object lives on, posted from any thread. A call is
    // handed over under a mutex rather than inside Qt's event, so that what the posting thread did
    // before is seen done by the call, by the threads and by ThreadSanitizer alike (Qt's own
    // hand-over is hidden from it); the event only wakes the thread. Calls not yet run when this
    // object goes are dropped.
    class Calls : public QObject
    {
    public:
        ~Calls() override;
        void post(std::function<void()> call);

    protected:
        bool event(QEvent *event) override;

    private:
        std::mutex m_mutex;
        std::deque<std::function<void()>> m_calls;
    };

    // Lives on the thread that made this object: the results come back here. Declared first, so
    // that it goes after the thread has ended.
    Calls m_here;
    QThread m_thread;
    // Lives on m_thread: what is handed to it runs there.
    Calls m_there;
};

} // namespace tessaron
