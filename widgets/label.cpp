#include "widgets/label.h"

#include "widgets/accessibility.h"
#include "widgets/focusmark.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>

namespace tessaron {

Label::Label(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{ }

void Label::setFlatBorder(bool on)
{
    m_flatBorder = on;
    // The text keeps one pixel's distance from the border it sits in.
    setContentsMargins(on ? 1 : 0, on ? 1 : 0, on ? 1 : 0, on ? 1 : 0);
    update();
}

void Label::setFocusMarkOf(const QWidget *control)
{
    m_focusMarkOf = control;
    update();
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    // A click is a press and a release of the left button over the label.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void Label::paintEvent(QPaintEvent *event)
{
    if (m_focusMarkOf && showsFocusMark(m_focusMarkOf)) {
        QPainter behindText(this);
        fillFocusMark(behindText, contentsRect(), this);
    }
    QLabel::paintEvent(event);
    if (!m_flatBorder)
        return;
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

NoticeLabel::NoticeLabel(const QString &caption, QWidget *parent)
    : Label(caption, parent)
{
    installAccessibleControls();
}

void NoticeLabel::announce(const QString &text)
{
    setText(text);
    // The new name alone is read out only where the focus is, and Qt has no announcement event
    // yet; a notification that shows is read out wherever the focus is.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

} // namespace tessaron
