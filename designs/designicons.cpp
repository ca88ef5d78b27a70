/*
 * Builds each design's icon the first time it is asked for and keeps it in a mutable array, so of
 * can stay const.
 */
#include "designs/designicons.h"

#include "designs/pictures.h"

namespace tessaron {

QIcon DesignIcons::of(int design) const
{
    // at() indexes from FirstDesign and throws for a design outside the array's range.
    QIcon &icon = m_icons.at(design - PrizeTable::FirstDesign);
    // A null icon is one not built yet. Both the 1× and 2× pixmaps are added, and the icon picks
    // between them by the screen's ratio.
    if (icon.isNull()) {
        icon.addPixmap(loadDesignPicture(design, 1));
        icon.addPixmap(loadDesignPicture(design, 2));
    }
    return icon;
}

} // namespace tessaron
