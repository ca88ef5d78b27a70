#pragma once

#include <QLineEdit>

namespace tessaron {

// A one-line text box. While it has the focus, the undo and redo keys (programkeys.h) undo and redo
// its own typing, as in any text box, and never reach the window: Qt's line edit claims only the
// keys of the desktop's scheme, so without this Ctrl+Y would redo the window's last change on a
// desktop whose scheme redoes with Ctrl+Shift+Z.
//
// A held Enter presses once: the key's repeats are not Enter presses (returnPressed).
//
// It starts empty: give it its font before its text. Qt lays the text out at once, and a Japanese
// text laid out in the application's font (a Latin one) has Qt search the system for a font that
// draws it, a few milliseconds at start.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool repeatsEnter(const QKeyEvent *press) const;

    bool m_enterDown = false;
    // The time of the last release of Enter, as the window system gives it; 0 where it gives none.
    quint64 m_enterReleasedAt = 0;
};

} // namespace tessaron
