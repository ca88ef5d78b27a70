#pragma once

#include <QListWidget>

namespace tessaron {

// A list box: one item selectable at a time, no sideways scrolling (an item too long for the box
// ends with "…"). Only the left button selects: a press of another button, or a click in the empty
// area below the items, gives the box the focus and keeps the selected item; and only a double
// click of the left button is a double click (itemDoubleClicked).
//
// From the keyboard, with no item selected there is no place to move from: the first key that
// moves the selection selects an end of the list, Down, Page Down and Home the first item, Up,
// Page Up and End the last, whichever item Qt holds as current (the first, once Tab has entered
// the box). Every key pressed while it has the focus is reported before the list handles it.
// Focused, it shows the focus mark inside its border once the keyboard has moved the focus
// (focusmark.h), with items or without.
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
