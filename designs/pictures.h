#pragma once

#include <QPixmap>

namespace tessaron {

// The board's pictures as the program ships them, compiled in: the 40 designs and the back, each at
// 64 pixels and again at 128. A screen that draws more than one device pixel per unit (a scale of
// 1.5 or 2) gets the 128-pixel picture, with a device pixel ratio of 2 so that it takes the room of
// the 64-pixel one; at a scale of 1 it gets the 64-pixel picture. Pictures are read here and
// nowhere else.
QPixmap loadDesignPicture(int design, qreal devicePixelRatio);
QPixmap loadBackPicture(qreal devicePixelRatio);

// Whether a screen of this device pixel ratio gets the 128-pixel pictures.
constexpr bool usesDoubleSize(qreal devicePixelRatio)
{
    return devicePixelRatio > 1;
}

} // namespace tessaron
