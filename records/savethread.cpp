/*
 * Runs each PrizeFileSession::save on a private QThread by queuing a lambda to an object that
 * lives there, then queues finished() back to this object's thread. The thread starts in the
 * constructor; the destructor quits and joins it.
 */
#include "records/savethread.h"

namespace tessaron {

SaveThread::SaveThread(PrizeFileSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
{
    m_thread.setObjectName(QStringLiteral("prize file saves"));
    m_there.moveToThread(&m_thread);
    m_thread.start();
}

SaveThread::~SaveThread()
{
    m_thread.quit();
    m_thread.wait();
}

void SaveThread::save(PrizeTable table)
{
    QMetaObject::invokeMethod(
        &m_there,
        [this, table = std::move(table)] {
            PrizeFileSession::SaveOutcome outcome = m_session.save(table);
            // Queued to this object, so finished() is emitted on the thread this object belongs
            // to.
            QMetaObject::invokeMethod(
                this, [this, outcome = std::move(outcome)] { emit finished(outcome); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

} // namespace tessaron
