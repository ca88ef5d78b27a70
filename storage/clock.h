#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <memory>

namespace tessaron {

// A one-shot timer that rings at a time of its clock.
class ClockTimer : public QObject
{
    Q_OBJECT
public:
    // Rings once when the clock reaches at, or at once from the event loop when it already has;
    // replaces the time set before.
    virtual void ringAt(qint64 at) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

signals:
    void rang();
};

// The time by which the records are paced, in milliseconds from an arbitrary start, with timers
// on it. The program runs on the system's clock; a test hands in a clock it moves itself, so that
// "a second later" takes no second.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual qint64 now() const = 0;
    // The timer must not outlive the clock.
    virtual std::unique_ptr<ClockTimer> timer() = 0;
};

// The steady clock of the system: time since it was made, never set back.
class SystemClock final : public Clock
{
public:
    SystemClock() { m_elapsed.start(); }

    qint64 now() const override { return m_elapsed.elapsed(); }
    std::unique_ptr<ClockTimer> timer() override;

private:
    QElapsedTimer m_elapsed;
};

} // namespace tessaron
