#pragma once

#include <QObject>

#include <memory>
#include <optional>

namespace tessaron {

class Clock;
class ClockTimer;

// When the prize table is saved as the user goes, by the time of a clock: a change is due at once
// when the last save began a second or more ago, and otherwise when that second is up, so every
// change reaches the file within about a second and a save begins at most once a second. A held
// spinner arrow, a change every few tens of milliseconds, costs one save a second, not one a step.
// After a save that failed another is due every five seconds, with or without a change, until one
// goes through.
//     change at 0 ms      -> due at once (from the event loop)
//     changes at 300, 700 -> due at 1000
//     save fails at 1400  -> due at 6400, or at 2000 on a change before then
class SavePacing : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 IntervalMs = 1000;
    static constexpr qint64 RetryMs = 5000;

    explicit SavePacing(Clock &clock, QObject *parent = nullptr);
    ~SavePacing() override;

    // The table has changed.
    void changed();
    // A save begins now: what was due is in it.
    void started();
    // The save that began last failed; the table still differs from the file.
    void failed();
    // Nothing is due any more.
    void stop();
    bool isPending() const;

signals:
    // Time to save.
    void due();

private:
    void dueAt(qint64 at);

    Clock &m_clock;
    std::unique_ptr<ClockTimer> m_timer;
    std::optional<qint64> m_lastStart;
    // When the timer rings, while it is set.
    qint64 m_dueAt = 0;
};

} // namespace tessaron
