#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <functional>

// The processor time the calling thread has taken, in nanoseconds.
inline qint64 threadCpuNanoseconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// How long the window's thread goes without answering: a timer that fires every 2 ms from its
// event loop notes the longest time between two of its beats, and the most processor time the
// thread took between two beats. On a machine whose cores other work keeps busy, the system may
// leave the window waiting for a core well past the beat, which is no work of the window's: the
// processor time tells the two apart.
class PauseMeter
{
public:
    static constexpr int HeartbeatMs = 2;

    PauseMeter()
    {
        m_heartbeat.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_heartbeat, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNanoseconds();
            m_longestPause = std::max(m_longestPause, now - m_lastBeat);
            m_longestBusy = std::max(m_longestBusy, cpu - m_lastBeatCpu);
            m_lastBeat = now;
            m_lastBeatCpu = cpu;
        });
    }

    // Runs step(n) from the event loop every stepMs for runMs, n counting from 0, and measures
    // meanwhile; returns how many steps ran.
    int measureSteps(int runMs, int stepMs, const std::function<void(int)> &step)
    {
        int steps = 0;
        QTimer stepping;
        QObject::connect(&stepping, &QTimer::timeout, [&] { step(steps++); });
        QEventLoop running;
        QTimer::singleShot(runMs, &running, &QEventLoop::quit);
        m_clock.start();
        m_lastBeat = 0;
        m_lastBeatCpu = threadCpuNanoseconds();
        m_heartbeat.start(HeartbeatMs);
        stepping.start(stepMs);
        running.exec();
        m_heartbeat.stop();
        return steps;
    }

    qint64 longestPauseNanoseconds() const { return m_longestPause; }
    qint64 longestBusyNanoseconds() const { return m_longestBusy; }

private:
    QTimer m_heartbeat;
    QElapsedTimer m_clock;
    qint64 m_lastBeat = 0;
    qint64 m_longestPause = 0;
    qint64 m_lastBeatCpu = 0;
    qint64 m_longestBusy = 0;
};
