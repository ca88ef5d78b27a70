#pragma once

#include <QRect>

namespace tessaron {

// The window is laid out in twips, 15 to a pixel at 96 dots per inch; every position in the layout
// tables is a whole number of pixels.
constexpr int TwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

} // namespace tessaron
