/*
 * SystemClock hands out single-shot timers that turn a time on its own clock into a QTimer delay
 * and pass the timeout on as rang.
 */
#include "storage/clock.h"

#include <algorithm>

namespace tessaron {

namespace {

class SystemClockTimer final : public ClockTimer
{
public:
    explicit SystemClockTimer(const SystemClock &clock)
        : m_clock(clock)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &ClockTimer::rang);
    }

    // A past time clamps to 0 and rings from the event loop; at 1500 with now at 1200 waits 300
    // ms.
    void ringAt(qint64 at) override { m_timer.start(int(std::max<qint64>(0, at - m_clock.now()))); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    const SystemClock &m_clock;
    QTimer m_timer;
};

} // namespace

std::unique_ptr<ClockTimer> SystemClock::timer()
{
    return std::make_unique<SystemClockTimer>(*this);
}

} // namespace tessaron
