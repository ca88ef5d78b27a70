#pragma once

#include <QTimer>
#include <QWidget>

namespace tessaron {

class Label;

// A spinner of two arrow buttons, one above the other, paired with a buddy label that shows its
// value. The spinner owns the value and writes it into the buddy. A click on an arrow steps the
// value by one within the range and reports it through valueChanged(); holding an arrow repeats the
// step. setValue() shows any value as it is, also one outside the arrows' range, and reports
// nothing; an arrow that would leave the range does nothing, so the up arrow never lowers such a
// value. Disabled, the spinner greys its arrows and reports nothing. Read-only, it looks and
// presses as an enabled spinner but its value stays. Screen readers find it as a spin button that
// carries the value. Focused, the Up and Down keys step it by one, PageUp and PageDown by ten (to
// the end of the range at most), and its buddy shows the focus mark once the keyboard has moved the
// focus; the wheel over it steps it by one a notch. Digits typed while it is focused show in the
// buddy, and Enter makes them the value, reported once; Backspace takes back a digit, Escape or
// the focus leaving drops them. A typed number outside the range changes nothing and is reported
// through typedOutOfRange().
//
// A held arrow repeats only while it is really held: the repeat stops when the button is
// released anywhere, the spinner or its window is hidden or minimised, the window loses the
// focus, another control or a popup takes the mouse, or the spinner is disabled or made
// read-only.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(Label *buddy, int minimum, int maximum, QWidget *parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    void setReadOnly(bool readOnly);

    // The halves of the control that the arrows occupy, in its own coordinates.
    QRect upArrowRect() const;
    QRect downArrowRect() const;

signals:
    void valueChanged(int value);
    // Digits typed and entered that give no value of the range: "300".
    void typedOutOfRange(const QString &typed);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    enum class Arrow { None, Up, Down };

    void step(Arrow arrow, int by = 1);
    bool type(QKeyEvent *event);
    void enterTyped();
    void dropTyped();
    void showValue();
    void repeat();
    bool arrowStillHeld() const;
    void stopRepeating();
    void paintArrowButton(QPainter &painter, QRect rect, Arrow arrow) const;

    Label *m_buddy;
    int m_minimum;
    int m_maximum;
    int m_value;
    bool m_readOnly = false;
    Arrow m_pressed = Arrow::None;
    QTimer m_repeat;
    // The digits typed since the last Enter, shown in the buddy in place of the value.
    QString m_typed;
    // Of a wheel that turns in steps finer than a notch.
    int m_wheelTurned = 0;
};

} // namespace tessaron
