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
    if (event->type() != callPosted())
        return QObject::event(event);
    std::function<void()> call;
    {
        const std::lock_guard lock(m_mutex);
        if (m_calls.empty())
            return true;
        call = std::move(m_calls.front());
        m_calls.pop_front();
    }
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
