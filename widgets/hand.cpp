#include "widgets/hand.h"

#include "widgets/manualdrag.h"
#include "widgets/picturecontrol.h"

#include <QKeySequence>

namespace tessaron {

Hand::Hand(const ManualDrag &drag)
    : m_drag(drag)
{ }

void Hand::take(PictureControl *source)
{
    m_held = source;
}

PictureControl *Hand::letGo()
{
    PictureControl *held = m_held;
    m_held.clear();
    return held;
}

bool Hand::putOn(QWidget *target) const
{
    return m_held && m_drag.dropOn(target, m_held);
}

bool Hand::isTakeKey(QKeyCombination key)
{
    return QKeySequence::keyBindings(QKeySequence::Copy).contains(QKeySequence(key));
}

bool Hand::isPutKey(QKeyCombination key)
{
    return QKeySequence::keyBindings(QKeySequence::Paste).contains(QKeySequence(key));
}

} // namespace tessaron
