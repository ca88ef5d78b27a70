#pragma once

#include <QBrush>
#include <QPainter>
#include <QRect>

namespace tessaron {

// Fills a frame `width` pixels wide along the inside of the rectangle, leaving its inside as it is.
inline void fillFrame(QPainter &painter, const QRect &rect, int width, const QBrush &brush)
{
    painter.fillRect(rect.left(), rect.top(), rect.width(), width, brush);
    painter.fillRect(rect.left(), rect.bottom() - width + 1, rect.width(), width, brush);
    painter.fillRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width, brush);
    painter.fillRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width,
                     brush);
}

} // namespace tessaron
