#pragma once

#include <QListWidget>

namespace tessaron {

// A list box: one item selectable at a time, no sideways scrolling (an item too long for the box
// ends with "…"). A click in the empty area below the items gives the box the focus and keeps the
// selected item, and only a double click of the left button is a double click
// (itemDoubleClicked); with another button it presses as a single click does. Every key pressed
// while it has the focus is reported before the list handles it. Focused, it shows the focus mark
// inside its border once the keyboard has moved the focus (focusmark.h), with items or without.
class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

    // The selected item's row, or -1 when no item is selected.
    int selectedRow() const;

signals:
    void keyDown(int key);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tessaron
