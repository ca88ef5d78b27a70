#pragma once

#include <QTimer>
#include <QWidget>

namespace tessaron {

class Label;

// A spinner of two arrow buttons, one above the other, paired with a buddy label that shows its
// value. A click on an arrow steps the value by one within the range, writes it into the buddy and
// then reports `changed`; holding an arrow repeats the step. A step starts from the number the
// buddy shows, which others may also set, so after the buddy was set to 5 the up arrow gives 6. An
// arrow that would leave the range does nothing: a value above the range, set into the buddy by
// others, is never lowered by the up arrow. Disabled, the spinner greys its arrows and reports
// nothing.
class UpDown : public QWidget
{
    Q_OBJECT
public:
    UpDown(Label *buddy, int minimum, int maximum, QWidget *parent = nullptr);

    // The halves of the control that the arrows occupy, in its own coordinates.
    QRect upArrowRect() const;
    QRect downArrowRect() const;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Arrow { None, Up, Down };

    void step(Arrow arrow);
    void stopRepeating();
    void paintArrowButton(QPainter &painter, QRect rect, Arrow arrow) const;

    Label *m_buddy;
    int m_minimum;
    int m_maximum;
    int m_value;
    Arrow m_pressed = Arrow::None;
    QTimer m_repeat;
};

} // namespace tessaron
