#pragma once

#include "format/prizetable.h"
#include "storage/prizefilesession.h"

#include <QEvent>
#include <QObject>
#include <QThread>

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace tessaron {

// The thread on which the prize file is written, so that the window never waits for the disk:
// the write, the fsyncs and the renames of a save, which take seconds on a slow USB stick, run
// here, as does whatever else of the session may touch the disk (a look for another program's
// version, a version kept). A save works on its own copy of the table (a cheap one: the names'
// bytes are shared) and touches nothing of the thread that asked but the session, which belongs
// to this thread while a save or other work runs; the outcome is reported back to the thread that
// made this object.
class SaveThread : public QObject
{
    Q_OBJECT
public:
    explicit SaveThread(PrizeFileSession &session, QObject *parent = nullptr);
    // Waits for the save that runs, if any; one that was asked for and has not begun is dropped.
    ~SaveThread() override;

    // Saves table there (PrizeFileSession::save). The caller asks for the next save only after
    // finished(): the session is not to be shared.
    void save(PrizeTable table);
    // Runs work(session) there, then done(its result) on the thread that made this object; done
    // is dropped if this object goes first. The same rule as for save() holds: one at a time.
    template <typename Work, typename Done> void run(Work work, Done done)
    {
        m_there.post([this, work = std::move(work), done = std::move(done)]() mutable {
            auto result = work(m_session);
            m_here.post([done = std::move(done), result = std::move(result)]() mutable {
                done(std::move(result));
            });
        });
    }

signals:
    void finished(const tessaron::PrizeFileSession::SaveOutcome &outcome);

private:
    // Calls run in turn on the thread this object lives on, posted from any thread. A call is
    // handed over under a mutex rather than inside Qt's event, so that what the posting thread
    // did before is seen done by the call, by the threads and by ThreadSanitizer alike (Qt's own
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

    PrizeFileSession &m_session;
    // Lives on the thread that made this object: the outcomes come back here. Declared first, so
    // that it goes after the thread has ended.
    Calls m_here;
    QThread m_thread;
    // Lives on m_thread: what is handed to it runs there.
    Calls m_there;
};

} // namespace tessaron
