#pragma once

#include <QKeyCombination>
#include <QPointer>

class QWidget;

namespace tessaron {

class ManualDrag;
class PictureControl;

// The program's own hand, the keyboard's drag and drop: Ctrl+C on a control takes the control
// into the hand, and Ctrl+V on a drop target puts it there exactly as a drop of that control
// would, through the target's drop handler with the control as its source. The hand holds one
// control at a time, until the next take or until it is emptied; it is no clipboard of the
// system's, and nothing else sees it.
class Hand
{
public:
    explicit Hand(const ManualDrag &drag);

    void take(PictureControl *source);
    // Empties the hand; returns the control it held, or none.
    PictureControl *letGo();
    // Drops the control held on target; returns false, doing nothing, when the hand is empty or
    // target is no drop target.
    bool putOn(QWidget *target) const;

    // The keys that take and put: Ctrl+C and Ctrl+V, and whatever else copies and pastes on the
    // desktop (Ctrl+Insert, Shift+Insert).
    static bool isTakeKey(QKeyCombination key);
    static bool isPutKey(QKeyCombination key);

private:
    const ManualDrag &m_drag;
    QPointer<PictureControl> m_held;
};

} // namespace tessaron
