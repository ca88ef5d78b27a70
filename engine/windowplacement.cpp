#include "engine/windowplacement.h"

#include <QList>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace tessaron {

namespace {

// A start that keeps a range of this length inside [first, first + room), when it fits.
int keptInside(int start, int length, int first, int room)
{
    return std::max(first, std::min(start, first + room - length));
}

} // namespace

QPoint placeBeside(const QRect &window, QSize size, const QRect &screen)
{
    const int right = window.right() + 1;
    const int left = window.left() - size.width();
    const int below = window.bottom() + 1;
    const int above = window.top() - size.height();
    // Beside it where there is room, in this order. Failing that, the covered area is the covered
    // width times the covered height, each least at a side of the screen or touching a side of the
    // window: those places are all there is to try.
    QList<QPoint> places {{right, window.top()},
                          {left, window.top()},
                          {window.left(), below},
                          {window.left(), above}};
    for (const int y : {below, above, screen.top(), screen.bottom() + 1 - size.height()}) {
        for (const int x : {right, left, screen.right() + 1 - size.width(), screen.left()})
            places.append({x, y});
    }
    QList<std::pair<QPoint, qint64>> covering;
    for (const QPoint &place : std::as_const(places)) {
        const QRect placed(
            QPoint(keptInside(place.x(), size.width(), screen.left(), screen.width()),
                   keptInside(place.y(), size.height(), screen.top(), screen.height())),
            size);
        const QRect covered = placed.intersected(window);
        covering.append({placed.topLeft(), qint64(covered.width()) * covered.height()});
    }
    // Unless a place covers nothing, places that cover about as much count as one: a pixel or two
    // more room on one side of a centred window (its frame is not the same all round) says nothing
    // of where the user would have it. The first of them in the order above.
    const qint64 least = std::min_element(covering.cbegin(), covering.cend(), [](auto a, auto b) {
                             return a.second < b.second;
                         })->second;
    const qint64 aboutAsLittle
        = least == 0 ? 0 : least + qint64(window.width()) * window.height() / 100;
    return std::find_if(covering.cbegin(), covering.cend(),
                        [aboutAsLittle](auto place) { return place.second <= aboutAsLittle; })
        ->first;
}

void moveBeside(QWidget *window, const QWidget *shown)
{
    const QRect frame = shown->frameGeometry();
    const QSize frameMargins = frame.size() - shown->size();
    window->move(
        placeBeside(frame, window->size() + frameMargins, shown->screen()->availableGeometry()));
}

} // namespace tessaron
