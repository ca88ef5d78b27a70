/*
 * Reads the window's keyboard-focus flag to decide whether a control shows its mark, and paints
 * that mark either as a highlight frame lined with white or as a highlight fill.
 */
#include "widgets/focusmark.h"

#include "widgets/fillframe.h"

#include <QPainter>
#include <QWidget>

namespace tessaron {

bool showsFocusMark(const QWidget *control)
{
    return control->hasFocus() && control->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void drawFocusMark(QPainter &painter, const QRect &rect, const QWidget *control)
{
    constexpr int Width = 2;
    fillFrame(painter, rect, Width, control->palette().color(QPalette::Highlight));
    // The white line lies just inside the highlight frame: for a 20×20 rectangle it runs along
    // pixels 2 and 17.
    fillFrame(painter, rect.adjusted(Width, Width, -Width, -Width), 1, Qt::white);
}

void fillFocusMark(QPainter &painter, const QRect &rect, const QWidget *control)
{
    painter.fillRect(rect, control->palette().color(QPalette::Highlight));
}

} // namespace tessaron
