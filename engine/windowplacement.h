#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tessaron {

// Where a second window opens: beside the window it belongs to, on the right or else on the left,
// its top level with that window's top, where the screen has room for it; else below or above, its
// left edge under that window's; else wherever on the screen it covers the least of that window,
// which leaves it in a corner of the screen. It never reaches past the screen's free area (beside
// the desktop's panels) when it fits in it.
//
// Rectangles are the windows' frames, title bar and border included, in screen coordinates:
// window is the frame of the window it belongs to, size the frame size of the one to place.
// Returns the top-left corner of its frame. A window of 633 x 537 and one of 482 x 465:
//     at 644,264 on 1920 x 1080: 1277,264, on its right
//     at 196,108 on 1024 x 768, no room around it: 542,303, the bottom right corner, over 287 x 342
//     of it (the bottom left corner would cover 286 x 342)
QPoint placeBeside(const QRect &window, QSize size, const QRect &screen);

// Moves a window that is not shown so that it opens beside another that is, on that one's
// screen. The frame a window manager will give it is taken to be as wide as the other's.
void moveBeside(QWidget *window, const QWidget *shown);

} // namespace tessaron
