#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tessaron {

// Where a second window opens, and how large: beside the window it belongs to, on the right or
// else on the left, its top level with that window's top, where the screen has room for it, made
// narrower (not below its minimum) to fit the room there; else below or above, its left edge under
// that window's, made lower to fit; else wherever on the screen it covers the least of that
// window, which leaves it in a corner of the screen, and where it can, clear of keepClear (a part
// of the window the second one leads to). It is never larger than the screen's free area (beside
// the desktop's panels), and never reaches past it.
//
// Rectangles are the windows' frames, title bar and border included, in screen coordinates:
// window is the frame of the window it belongs to, size and minimum the frame sizes of the one to
// place. Returns its frame. A window of 633 x 537 and one of 482 x 465:
//     at 644,264 on 1920 x 1080: at 1277,264, on its right
//     at 196,108 on 1024 x 768, no room around it: at 542,303, the bottom right corner, over
//     287 x 342 of it (the bottom left corner would cover 286 x 342)
//     at 323,243 on 1280 x 1024, as 600 x 560 at least 320 x 300: 324 x 560 at 956,243, on its
//     right, as wide as the room there
QRect placeBeside(const QRect &window, QSize size, QSize minimum, const QRect &screen,
                  const QRect &keepClear = {});

// Moves and sizes a window that is not shown so that it opens beside another that is, on that
// one's screen, clear of keepClear (a control of the other window) where it can be. The frame a
// window manager will give it is taken to be as wide as the other's.
void moveBeside(QWidget *window, const QWidget *shown, const QWidget *keepClear = nullptr);

} // namespace tessaron
