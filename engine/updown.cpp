/*
 * A spin control that shows an integer in a buddy Label and moves it by one within [minimum,
 * maximum], driven by the Up and Down keys or by presses on its upper or lower half. step() is the
 * one input path that changes the value: it checks the enabled state, read-only and the bounds,
 * shows the value through showValue(), then emits valueChanged. A left press steps once and starts
 * m_repeat, and each timeout steps again while arrowStillHeld() holds. stopRepeating() stops the
 * timer and raises the arrow, and is called on release, hide, disabling, read-only and window
 * deactivation.
 */
#include "engine/updown.h"

#include "engine/accessibility.h"
#include "engine/label.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace tessaron {

namespace {
// The first repeat comes after the usual keyboard-like delay, then steps follow quickly.
constexpr int RepeatDelayMs = 400;
// Holding an arrow for one second from the press gives 12 steps, if no bound is hit: one at the
// press, one at 400 ms, then ten more at 460, 520 … 1000 ms.
constexpr int RepeatIntervalMs = 60;
} // namespace

UpDown::UpDown(Label *buddy, int minimum, int maximum, QWidget *parent)
    : QWidget(parent)
    , m_buddy(buddy)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_value(minimum)
{
    installAccessibleControls();
    // The label draws this control's focus mark, which is why focusInEvent and focusOutEvent
    // repaint the buddy.
    m_buddy->setFocusMarkOf(this);
    showValue();
    setFocusPolicy(Qt::StrongFocus);
    connect(&m_repeat, &QTimer::timeout, this, &UpDown::repeat);
}

QRect UpDown::upArrowRect() const
{
    return QRect(0, 0, width(), height() / 2);
}

QRect UpDown::downArrowRect() const
{
    // The lower half takes the extra row when the height is odd: at a height of 21 the up arrow
    // has rows 0 to 9 and the down arrow rows 10 to 20.
    return QRect(0, height() / 2, width(), height() - height() / 2);
}

void UpDown::setValue(int value)
{
    // The value is taken as given, without the bounds check and without valueChanged.
    m_value = value;
    showValue();
}

void UpDown::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (readOnly)
        stopRepeating();
}

void UpDown::showValue()
{
    m_buddy->setText(QString::number(m_value));
    QAccessibleValueChangeEvent changed(this, m_value);
    QAccessible::updateAccessibility(&changed);
}

void UpDown::step(Arrow arrow)
{
    if (!isEnabled() || m_readOnly || arrow == Arrow::None)
        return;
    // At a bound the step is dropped and nothing is emitted: with a maximum of 5 and a value of 5,
    // Up leaves 5.
    if (arrow == Arrow::Up ? m_value >= m_maximum : m_value <= m_minimum)
        return;
    m_value += arrow == Arrow::Up ? 1 : -1;
    showValue();
    emit valueChanged(m_value);
}

void UpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Any point outside the upper half counts as Down. The arrow is repainted sunken before the
    // step.
    m_pressed = upArrowRect().contains(event->position().toPoint()) ? Arrow::Up : Arrow::Down;
    update();
    step(m_pressed);
    // When read-only, the arrow still shows pressed until release, but the timer never starts.
    if (!m_readOnly)
        m_repeat.start(RepeatDelayMs);
}

void UpDown::repeat()
{
    if (!arrowStillHeld()) {
        stopRepeating();
        return;
    }
    // setInterval restarts the running timer, so the 400 ms delay applies once and the later steps
    // come every 60 ms.
    m_repeat.setInterval(RepeatIntervalMs);
    step(m_pressed);
}

// What no event reports reliably: a release the spinner never saw (the window was minimised while
// the button was down, say) and a grab taken by another control.
bool UpDown::arrowStillHeld() const
{
    const QWidget *grabber = QWidget::mouseGrabber();
    // Polls the global button state, because a missed release would otherwise leave the timer
    // stepping forever.
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton) && !window()->isMinimized()
        && !QApplication::activePopupWidget() && (!grabber || grabber == this);
}

void UpDown::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        stopRepeating();
}

void UpDown::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Up)
        step(Arrow::Up);
    else if (event->key() == Qt::Key_Down)
        step(Arrow::Down);
    else
        QWidget::keyPressEvent(event);
}

bool UpDown::event(QEvent *event)
{
    // The window has lost the focus: minimised, or the user went to another window.
    if (event->type() == QEvent::WindowDeactivate)
        stopRepeating();
    return QWidget::event(event);
}

void UpDown::hideEvent(QHideEvent *event)
{
    stopRepeating();
    QWidget::hideEvent(event);
}

void UpDown::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stopRepeating();
    QWidget::changeEvent(event);
}

void UpDown::focusInEvent(QFocusEvent *event)
{
    m_buddy->update();
    QWidget::focusInEvent(event);
}

void UpDown::focusOutEvent(QFocusEvent *event)
{
    m_buddy->update();
    QWidget::focusOutEvent(event);
}

void UpDown::stopRepeating()
{
    m_repeat.stop();
    m_pressed = Arrow::None;
    update();
}

void UpDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintArrowButton(painter, upArrowRect(), Arrow::Up);
    paintArrowButton(painter, downArrowRect(), Arrow::Down);
}

void UpDown::paintArrowButton(QPainter &painter, QRect rect, Arrow arrow) const
{
    const bool sunken = m_pressed == arrow;
    const QPalette &colours = palette();
    painter.fillRect(rect, colours.color(QPalette::Button));
    // A raised button: light on the top and left edges, shadow on the bottom and right; pressed,
    // the other way round.
    const QColor light = colours.color(QPalette::Light);
    const QColor shadow = colours.color(QPalette::Dark);
    painter.setPen(sunken ? shadow : light);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(sunken ? light : shadow);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());

    // A pressed arrow shifts one pixel down and right. For Up (direction -1) the points are
    // centre+(-3,1), centre+(3,1) and centre+(0,-2), so the apex points up.
    const QPoint centre = rect.center() + (sunken ? QPoint(1, 1) : QPoint());
    const int direction = arrow == Arrow::Up ? -1 : 1;
    const QPolygon triangle({centre + QPoint(-3, -direction), centre + QPoint(3, -direction),
                             centre + QPoint(0, 2 * direction)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? colours.color(QPalette::ButtonText)
                                 : colours.color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawPolygon(triangle);
}

} // namespace tessaron
