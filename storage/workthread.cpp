#include "storage/workthread.h"

namespace tessaron {

WorkThread::WorkThread(const QString &name, QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(name);
    m_there.moveToThread(&m_thread);
    m_thread.start();
}

WorkThread::~WorkThread()
{
    m_thread.quit();
    m_thread.wait();
}

// What is handed to the thread runs in turn: this runs once all that came before it has.
void WorkThread::waitForWork()
{
    QMetaObject::invokeMethod(
        &m_there, [] {}, Qt::BlockingQueuedConnection);
}

} // namespace tessaron
