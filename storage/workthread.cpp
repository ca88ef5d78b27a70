#include "storage/workthread.h"

#include <QCoreApplication>

#include <future>

namespace tessaron {

namespace {

QEvent::Type callPosted()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

WorkThread::Calls::~Calls()
{
    // Whatever another thread posted is seen here before it goes.
    const std::lock_guard lock(m_mutex);
    m_calls.clear();
}

void WorkThread::Calls::post(std::function<void()> call)
{
    // Made before the call is handed over, so that whichever thread frees it sees it made.
    auto *wake = new QEvent(callPosted());
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    QCoreApplication::postEvent(this, wake);
}

bool WorkThread::Calls::event(QEvent *event)
{
    // The event is looked at under the mutex too: the thread that made it let go of the mutex
    // after, and so it is seen whole here.
    bool isCall = false;
    std::function<void()> call;
    {
        const std::lock_guard lock(m_mutex);
        isCall = event->type() == callPosted();
        if (isCall && !m_calls.empty()) {
            call = std::move(m_calls.front());
            m_calls.pop_front();
        }
    }
    if (!isCall)
        return QObject::event(event);
    if (call)
        call();
    return true;
}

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
    std::promise<void> ran;
    m_there.post([&ran] { ran.set_value(); });
    ran.get_future().wait();
}

} // namespace tessaron
