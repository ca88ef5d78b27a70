#pragma once

#include "prizes/prizefilesession.h"
#include "prizes/prizetable.h"

#include <QObject>
#include <QThread>

namespace tessaron {

// The thread on which the prize file is written, so that the window never waits for the disk:
// the write, the fsyncs and the renames of a save, which take seconds on a slow USB stick, run
// here. A save works on its own copy of the table (a cheap one: the names' bytes are shared) and
// touches nothing of the thread that asked but the session, which belongs to this thread while
// a save runs; the outcome is reported back to the thread that made this object.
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

signals:
    void finished(const tessaron::PrizeFileSession::SaveOutcome &outcome);

private:
    PrizeFileSession &m_session;
    QThread m_thread;
    // Lives on m_thread: what is handed to it runs there.
    QObject m_there;
};

} // namespace tessaron
