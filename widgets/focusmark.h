#pragma once

class QPainter;
class QRect;
class QWidget;

namespace tessaron {

// Where the keyboard focus is, shown once the keyboard has moved it. Qt marks a window
// (Qt::WA_KeyboardFocusChange) the first time a key moves the focus in it: Tab, Shift+Tab, a
// shortcut, or an arrow key that moves it with the reason of Tab. The style draws the buttons'
// focus from that mark; the toolkit's own controls draw theirs from the same mark, so that until
// the keyboard moves the focus the window looks as it always did, and from then on every focused
// control shows it.

// Whether the control is to draw its focus mark now.
bool showsFocusMark(const QWidget *control);

// Draws the focus mark along the inside of the rectangle: two pixels in the colour that marks a
// selection and a white line inside them, which stand out on a picture, on the window's green
// and on the white of a picture box alike.
void drawFocusMark(QPainter &painter, const QRect &rect, const QWidget *control);

// The focus mark of a small text, which a frame would cover: the rectangle filled with the colour
// that marks a selection, to be drawn before the text, as a spin box shows its selected value.
void fillFocusMark(QPainter &painter, const QRect &rect, const QWidget *control);

} // namespace tessaron
