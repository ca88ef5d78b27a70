#pragma once

#include "storage/clock.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

// A clock that stands still until the test moves it, for the pacing of the saves: "a second later"
// is advance(1000), and takes no time. A timer set to a time already reached rings from the event
// loop, as the system clock's does; the others ring as the clock passes their time, in order.
class ManualClock final : public tessaron::Clock
{
public:
    qint64 now() const override { return m_now; }
    std::unique_ptr<tessaron::ClockTimer> timer() override
    {
        return std::make_unique<Timer>(*this);
    }

    // Moves the clock on by ms, ringing each timer whose time comes on the way.
    void advance(qint64 ms)
    {
        const qint64 until = m_now + ms;
        while (Timer *next = nextDue(until)) {
            m_now = std::max(m_now, next->m_at);
            next->ring();
        }
        m_now = until;
    }

private:
    class Timer final : public tessaron::ClockTimer
    {
    public:
        explicit Timer(ManualClock &clock)
            : m_clock(clock)
        {
            m_clock.m_timers.push_back(this);
        }
        ~Timer() override
        {
            auto &timers = m_clock.m_timers;
            timers.erase(std::find(timers.begin(), timers.end(), this));
        }

        void ringAt(qint64 at) override
        {
            m_at = at;
            m_active = true;
            const int setting = ++m_setting;
            if (at <= m_clock.now()) {
                QTimer::singleShot(0, this, [this, setting] {
                    if (m_active && m_setting == setting)
                        ring();
                });
            }
        }
        void stop() override { m_active = false; }
        bool isActive() const override { return m_active; }

        void ring()
        {
            m_active = false;
            emit rang();
        }

        ManualClock &m_clock;
        qint64 m_at = 0;
        bool m_active = false;
        // Which setting a ring from the event loop belongs to: a timer set again or stopped
        // meanwhile does not ring for the old one.
        int m_setting = 0;
    };

    Timer *nextDue(qint64 until) const
    {
        Timer *next = nullptr;
        for (Timer *timer : m_timers) {
            if (timer->m_active && timer->m_at <= until && (!next || timer->m_at < next->m_at))
                next = timer;
        }
        return next;
    }

    qint64 m_now = 0;
    std::vector<Timer *> m_timers;
};
