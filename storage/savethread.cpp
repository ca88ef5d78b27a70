/*
 * Runs the session's work on its own QThread and brings each result back. run() posts the work to
 * m_there, whose event() pops it and runs it on that thread. The work then posts done to m_here,
 * so done runs on the thread that made the object. save() is run() with the outcome emitted as
 * finished().
 */
#include "storage/savethread.h"

#include <QCoreApplication>

namespace tessaron {

namespace {

QEvent::Type callPosted()
{
    // Registered once, on the first call, so every post and every event() check uses the same
    // type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace

SaveThread::Calls::~Calls()
{
    // Whatever another thread posted is seen here before it goes.
    const std::lock_guard lock(m_mutex);
    m_calls.clear();
}

void SaveThread::Calls::post(std::function<void()> call)
{
    // Made before the call is handed over, so that whichever thread frees it sees it made.
    auto *wake = new QEvent(callPosted());
    {
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    QCoreApplication::postEvent(this, wake);
}

bool SaveThread::Calls::event(QEvent *event)
{
    if (event->type() != callPosted())
        return QObject::event(event);
    std::function<void()> call;
    {
        const std::lock_guard lock(m_mutex);
        // If there is nothing to take, the event is consumed and no call runs.
        if (m_calls.empty())
            return true;
        call = std::move(m_calls.front());
        m_calls.pop_front();
    }
    // Runs outside the lock, so a call may post further calls to the same queue without
    // deadlocking.
    call();
    return true;
}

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
    run([table = std::move(table)](PrizeFileSession &session) { return session.save(table); },
        [this](const PrizeFileSession::SaveOutcome &outcome) { emit finished(outcome); });
}

} // namespace tessaron
