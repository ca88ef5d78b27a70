#include "widgets/windowplacement.h"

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

QRect placeBeside(const QRect &window, QSize size, QSize minimum, const QRect &screen,
                  const QRect &keepClear)
{
    minimum = minimum.boundedTo(screen.size());
    size = size.boundedTo(screen.size()).expandedTo(minimum);
    const auto inside = [&screen](QPoint place, QSize placed) {
        return QRect(QPoint(keptInside(place.x(), placed.width(), screen.left(), screen.width()),
                            keptInside(place.y(), placed.height(), screen.top(), screen.height())),
                     placed);
    };
    // Beside it where there is room, made narrower or lower to fit it, in this order.
    const int roomRight = screen.right() - window.right();
    const int roomLeft = window.left() - screen.left();
    const int roomBelow = screen.bottom() - window.bottom();
    const int roomAbove = window.top() - screen.top();
    if (roomRight >= minimum.width()) {
        const QSize placed(std::min(size.width(), roomRight), size.height());
        return inside({window.right() + 1, window.top()}, placed);
    }
    if (roomLeft >= minimum.width()) {
        const QSize placed(std::min(size.width(), roomLeft), size.height());
        return inside({window.left() - placed.width(), window.top()}, placed);
    }
    if (roomBelow >= minimum.height()) {
        const QSize placed(size.width(), std::min(size.height(), roomBelow));
        return inside({window.left(), window.bottom() + 1}, placed);
    }
    if (roomAbove >= minimum.height()) {
        const QSize placed(size.width(), std::min(size.height(), roomAbove));
        return inside({window.left(), window.top() - placed.height()}, placed);
    }
    // No room: the covered area is the covered width times the covered height, each least at a
    // side of the screen or touching a side of the window: those places are all there is to try.
    const int right = window.right() + 1;
    const int left = window.left() - size.width();
    const int below = window.bottom() + 1;
    const int above = window.top() - size.height();
    QList<QPoint> places;
    for (const int y : {below, above, screen.top(), screen.bottom() + 1 - size.height()}) {
        for (const int x : {right, left, screen.right() + 1 - size.width(), screen.left()})
            places.append({x, y});
    }
    QList<std::pair<QRect, qint64>> covering;
    for (const QPoint &place : std::as_const(places)) {
        const QRect placed = inside(place, size);
        const QRect covered = placed.intersected(window);
        covering.append({placed, qint64(covered.width()) * covered.height()});
    }
    // Clear of keepClear where any place is.
    if (std::any_of(covering.cbegin(), covering.cend(),
                    [&](auto place) { return !place.first.intersects(keepClear); })) {
        covering.erase(
            std::remove_if(covering.begin(), covering.end(),
                           [&](auto place) { return place.first.intersects(keepClear); }),
            covering.end());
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

void moveBeside(QWidget *window, const QWidget *shown, const QWidget *keepClear)
{
    const QRect frame = shown->frameGeometry();
    const QSize frameMargins = frame.size() - shown->size();
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QRect clear
        = keepClear ? QRect(keepClear->mapToGlobal(QPoint(0, 0)), keepClear->size()) : QRect();
    const QRect placed = placeBeside(frame, window->size() + frameMargins, minimum + frameMargins,
                                     shown->screen()->availableGeometry(), clear);
    window->resize(placed.size() - frameMargins);
    window->move(placed.topLeft());
}

} // namespace tessaron
