#pragma once

#include "format/prizetable.h"
#include "storage/prizefilesession.h"
#include "storage/workthread.h"

#include <QObject>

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

    // Saves table there (PrizeFileSession::save). The caller asks for the next save only after
    // finished(): the session is not to be shared.
    void save(PrizeTable table);
    // Runs work(session) there, then done(its result) on the thread that made this object; done
    // is dropped if this object goes first. The same rule as for save() holds: one at a time.
    template <typename Work, typename Done> void run(Work work, Done done)
    {
        m_thread.run([&session = m_session, work = std::move(work)]() { return work(session); },
                     std::move(done));
    }

signals:
    void finished(const tessaron::PrizeFileSession::SaveOutcome &outcome);

private:
    PrizeFileSession &m_session;
    WorkThread m_thread;
};

} // namespace tessaron
