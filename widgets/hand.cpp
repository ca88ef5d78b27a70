/*
 * Holds one taken control at a time, with each take replacing the one before, and puts it through
 * the drag's drop-target lookup; the key tests defer to the program's key table.
 */
#include "widgets/hand.h"

#include "widgets/manualdrag.h"
#include "widgets/picturecontrol.h"
#include "widgets/programkeys.h"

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
    // A control destroyed since it was taken reads as null here, so the put fails.
    return m_held && m_drag.dropOn(target, m_held);
}

bool Hand::isTakeKey(QKeyCombination key)
{
    return isProgramKey(ProgramKey::TakeIntoHand, key);
}

bool Hand::isPutKey(QKeyCombination key)
{
    return isProgramKey(ProgramKey::PutFromHand, key);
}

} // namespace tessaron
