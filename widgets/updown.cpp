/*
 * Implements the spin arrows: clicks, keys and the wheel end in step(), typed digits in
 * enterTyped(); both check the range, store m_value, write it to the buddy through showValue() and
 * emit valueChanged(). A held button runs m_repeat, first after the keyboard-like delay and then
 * at the short interval, and every tick asks arrowStillHeld() before stepping, while the event
 * handlers stop the timer wherever a hold can end. While m_typed holds digits the buddy shows them
 * instead of the value, and Enter, Escape, Backspace and focus loss settle them.
 */
#include "widgets/updown.h"

#include "widgets/accessibility.h"
#include "widgets/label.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace tessaron {

namespace {
// The first repeat comes after the usual keyboard-like delay, then steps follow quickly.
constexpr int RepeatDelayMs = 400;
constexpr int RepeatIntervalMs = 60;
constexpr int PageStep = 10;
// A notch of a mouse wheel.
constexpr int WheelNotch = 120;
// More digits than any count holds, so that a number too large is seen whole to be refused.
constexpr int TypedDigits = 6;
} // namespace

UpDown::UpDown(Label *buddy, int minimum, int maximum, QWidget *parent)
    : QWidget(parent)
    , m_buddy(buddy)
    , m_minimum(minimum)
    , m_maximum(maximum)
    , m_value(minimum)
{
    installAccessibleControls();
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
    // The lower half takes the odd row: a height of 21 gives the up arrow rows 0 to 9 and the down
    // arrow rows 10 to 20.
    return QRect(0, height() / 2, width(), height() - height() / 2);
}

// No range check and no valueChanged: the value shows as given.
void UpDown::setValue(int value)
{
    m_typed.clear();
    m_value = value;
    showValue();
}

void UpDown::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (readOnly) {
        stopRepeating();
        dropTyped();
    }
}

void UpDown::showValue()
{
    m_buddy->setText(QString::number(m_value));
    QAccessibleValueChangeEvent changed(this, m_value);
    QAccessible::updateAccessibility(&changed);
}

void UpDown::step(Arrow arrow, int by)
{
    if (!isEnabled() || m_readOnly || arrow == Arrow::None)
        return;
    // At or past the end in the step's direction nothing happens; otherwise the step is clamped,
    // so PageUp from 95 with maximum 99 lands on 99, not 105.
    if (arrow == Arrow::Up ? m_value >= m_maximum : m_value <= m_minimum)
        return;
    m_typed.clear();
    m_value = arrow == Arrow::Up ? std::min(m_value + by, m_maximum)
                                 : std::max(m_value - by, m_minimum);
    showValue();
    emit valueChanged(m_value);
}

void UpDown::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Any point outside the upper half counts as Down. m_pressed is set even when read-only, so
    // the arrow draws sunken while step() leaves the value alone.
    m_pressed = upArrowRect().contains(event->position().toPoint()) ? Arrow::Up : Arrow::Down;
    update();
    step(m_pressed);
    if (!m_readOnly)
        m_repeat.start(RepeatDelayMs);
}

void UpDown::repeat()
{
    if (!arrowStillHeld()) {
        stopRepeating();
        return;
    }
    // Setting the interval of a running QTimer restarts it, so after the first delay steps come
    // every RepeatIntervalMs.
    m_repeat.setInterval(RepeatIntervalMs);
    step(m_pressed);
}

// What no event reports reliably: a release the spinner never saw (the window was minimised while
// the button was down, say) and a grab taken by another control.
bool UpDown::arrowStillHeld() const
{
    const QWidget *grabber = QWidget::mouseGrabber();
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
    switch (event->key()) {
    case Qt::Key_Up:
        step(Arrow::Up);
        return;
    case Qt::Key_Down:
        step(Arrow::Down);
        return;
    case Qt::Key_PageUp:
        step(Arrow::Up, PageStep);
        return;
    case Qt::Key_PageDown:
        step(Arrow::Down, PageStep);
        return;
    default:
        if (!type(event))
            QWidget::keyPressEvent(event);
    }
}

// Takes a digit, Backspace, Enter or Escape while the value can change; returns whether it did.
bool UpDown::type(QKeyEvent *event)
{
    if (!isEnabled() || m_readOnly)
        return false;
    const QString text = event->text();
    // Only ASCII 0 to 9 count; full-width digits from an input method are not taken.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 128) {
        // Past TypedDigits further digits are dropped: 1234567 keeps 123456, which Enter reports
        // through typedOutOfRange() when above maximum.
        if (m_typed.size() < TypedDigits)
            m_typed += text;
        m_buddy->setText(m_typed);
        return true;
    }
    // With nothing typed, Backspace, Enter and Escape go to QWidget::keyPressEvent and on to the
    // parent.
    if (m_typed.isEmpty())
        return false;
    switch (event->key()) {
    case Qt::Key_Backspace:
        m_typed.chop(1);
        m_buddy->setText(m_typed.isEmpty() ? QString::number(m_value) : m_typed);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterTyped();
        return true;
    case Qt::Key_Escape:
        dropTyped();
        return true;
    default:
        return false;
    }
}

void UpDown::enterTyped()
{
    // m_typed is emptied before showValue(), so the buddy shows the value again whether or not the
    // digits are taken.
    const QString typed = std::exchange(m_typed, QString());
    bool isNumber = false;
    const int value = typed.toInt(&isNumber);
    showValue();
    if (!isNumber || value < m_minimum || value > m_maximum) {
        emit typedOutOfRange(typed);
        return;
    }
    // Entering the current value emits nothing.
    if (value == m_value)
        return;
    m_value = value;
    showValue();
    emit valueChanged(m_value);
}

void UpDown::dropTyped()
{
    if (m_typed.isEmpty())
        return;
    m_typed.clear();
    showValue();
}

void UpDown::wheelEvent(QWheelEvent *event)
{
    if (!isEnabled() || m_readOnly) {
        event->ignore();
        return;
    }
    // Finer wheels add up: three events of 40 reach 120 and make one step, and the remainder keeps
    // its sign, so turning back cancels what was gathered.
    m_wheelTurned += event->angleDelta().y();
    while (std::abs(m_wheelTurned) >= WheelNotch) {
        step(m_wheelTurned > 0 ? Arrow::Up : Arrow::Down);
        m_wheelTurned -= m_wheelTurned > 0 ? WheelNotch : -WheelNotch;
    }
    event->accept();
}

bool UpDown::event(QEvent *event)
{
    // The window has lost the focus: minimised, or the user went to another window.
    if (event->type() == QEvent::WindowDeactivate)
        stopRepeating();
    // While digits are typed, the keys that end or mend them are the spinner's, not a shortcut's.
    if (event->type() == QEvent::ShortcutOverride && !m_typed.isEmpty()) {
        // Accepting the override keeps a window shortcut on these keys from firing, so the press
        // reaches keyPressEvent() and type().
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
            event->accept();
            return true;
        default:
            break;
        }
    }
    return QWidget::event(event);
}

void UpDown::hideEvent(QHideEvent *event)
{
    stopRepeating();
    QWidget::hideEvent(event);
}

void UpDown::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        stopRepeating();
        dropTyped();
    }
    QWidget::changeEvent(event);
}

void UpDown::focusInEvent(QFocusEvent *event)
{
    // The buddy draws the focus mark, so it repaints when the focus comes or goes.
    m_buddy->update();
    QWidget::focusInEvent(event);
}

void UpDown::focusOutEvent(QFocusEvent *event)
{
    dropTyped();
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

    // A pressed arrow shifts its triangle one pixel down and right, as a sunken face does.
    const QPoint centre = rect.center() + (sunken ? QPoint(1, 1) : QPoint());
    const int direction = arrow == Arrow::Up ? -1 : 1;
    // For Up, direction is -1: a base 6 pixels wide one pixel below the centre and the tip two
    // pixels above it; Down mirrors it.
    const QPolygon triangle({centre + QPoint(-3, -direction), centre + QPoint(3, -direction),
                             centre + QPoint(0, 2 * direction)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? colours.color(QPalette::ButtonText)
                                 : colours.color(QPalette::Disabled, QPalette::ButtonText));
    painter.drawPolygon(triangle);
}

} // namespace tessaron
