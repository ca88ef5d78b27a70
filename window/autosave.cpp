/*
 * A single-shot timer paces the saves, and each save restarts the clock that the next change
 * measures from.
 */
#include "window/autosave.h"

#include <algorithm>

namespace tessaron {

AutoSave::AutoSave(QObject *parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_sinceLastSave.start();
        emit saveDue();
    });
}

void AutoSave::changed()
{
    if (m_timer.isActive())
        return;
    // With no save yet there is no wait; a change 300 ms after a save waits 700 ms.
    const qint64 wait = m_sinceLastSave.isValid()
        ? std::max<qint64>(0, IntervalMs - m_sinceLastSave.elapsed())
        : 0;
    m_timer.start(int(wait));
}

void AutoSave::cancel()
{
    m_timer.stop();
}

} // namespace tessaron
