/*
 * Folds changes, save starts and failures into one clock timer whose ring emits due(); changed()
 * measures from the last start, failed() from now, and dueAt() keeps whichever ring is sooner.
 */
#include "storage/savepacing.h"

#include "storage/clock.h"

namespace tessaron {

SavePacing::SavePacing(Clock &clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_timer(clock.timer())
{
    connect(m_timer.get(), &ClockTimer::rang, this, &SavePacing::due);
}

SavePacing::~SavePacing() = default;

void SavePacing::changed()
{
    // Before any save has begun, a change is due now; after a start at 1000, it is due at 2000.
    dueAt(m_lastStart ? *m_lastStart + IntervalMs : m_clock.now());
}

void SavePacing::started()
{
    m_timer->stop();
    m_lastStart = m_clock.now();
}

void SavePacing::failed()
{
    dueAt(m_clock.now() + RetryMs);
}

void SavePacing::stop()
{
    m_timer->stop();
}

bool SavePacing::isPending() const
{
    return m_timer->isActive();
}

// A save already due sooner stays.
void SavePacing::dueAt(qint64 at)
{
    if (m_timer->isActive() && m_dueAt <= at)
        return;
    m_dueAt = at;
    m_timer->ringAt(at);
}

} // namespace tessaron
