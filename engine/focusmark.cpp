/*
 * Decides when a focused control shows its focus mark, and paints it: a two-pixel frame in the
 * palette's highlight colour with a one-pixel white frame inside it, or a solid highlight fill.
 */
#include "engine/focusmark.h"

#include <QPainter>
#include <QWidget>

namespace tessaron {

bool showsFocusMark(const QWidget *control)
{
    // The mark shows only after the keyboard has moved the focus in this window, so a control
    // focused by a mouse click alone shows none.
    return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

namespace {

void drawFrame(QPainter &painter, const QRect &rect, int width, const QColor &colour)
{
    painter.fillRect(rect.left(), rect.top(), rect.width(), width, colour);
    painter.fillRect(rect.left(), rect.bottom() - width + 1, rect.width(), width, colour);
    // The side bars start below the top bar and are two widths shorter, so the corners are not
    // painted twice.
    painter.fillRect(rect.left(), rect.top() + width, width, rect.height() - 2 * width, colour);
    painter.fillRect(rect.right() - width + 1, rect.top() + width, width, rect.height() - 2 * width,
                     colour);
}

} // namespace

void drawFocusMark(QPainter &painter, const QRect &rect, const QWidget *control)
{
    constexpr int Width = 2;
    drawFrame(painter, rect, Width, control->palette().color(QPalette::Highlight));
    drawFrame(painter, rect.adjusted(Width, Width, -Width, -Width), 1, Qt::white);
}

void fillFocusMark(QPainter &painter, const QRect &rect, const QWidget *control)
{
    painter.fillRect(rect, control->palette().color(QPalette::Highlight));
}

} // namespace tessaron
