#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace tessaron {

// Paces the saves of the prize table as the user goes: a change is saved at once when the last save
// is a second or more ago, and otherwise when that second is up, so every change reaches the file
// within about a second and there is at most one save a second. A held spinner arrow, a change
// every few tens of milliseconds, costs one save a second, not one a step.
class AutoSave : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMs = 1000;

    explicit AutoSave(QObject *parent = nullptr);

    // The table has changed.
    void changed();
    // No save is due any more (the window saves as it closes).
    void cancel();
    bool isPending() const { return m_timer.isActive(); }

signals:
    // Time to save.
    void saveDue();

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLastSave;
};

} // namespace tessaron
