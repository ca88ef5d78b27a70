#include "storage/savethread.h"

namespace tessaron {

SaveThread::SaveThread(PrizeFileSession &session, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_thread(QStringLiteral("prize file saves"))
{ }

void SaveThread::save(PrizeTable table)
{
    run([table = std::move(table)](PrizeFileSession &session) { return session.save(table); },
        [this](const PrizeFileSession::SaveOutcome &outcome) { emit finished(outcome); });
}

} // namespace tessaron
