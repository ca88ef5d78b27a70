/*
 * A line edit whose undo and redo keys, as undokeys gives them, work on its own text rather than
 * on any window shortcut.
 */
#include "engine/textbox.h"

#include "engine/undokeys.h"

#include <QKeyEvent>

namespace tessaron {

namespace {

bool isOneOf(const QKeyEvent *event, const QList<QKeySequence> &keys)
{
    return keys.contains(QKeySequence(event->keyCombination()));
}

} // namespace

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{ }

bool TextBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isOneOf(key, undoKeys()) || isOneOf(key, redoKeys())) {
            // Accepting the override keeps a window shortcut bound to the same keys from taking
            // them, so the key press reaches keyPressEvent.
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (isOneOf(event, undoKeys()))
        undo();
    else if (isOneOf(event, redoKeys()))
        redo();
    else
        QLineEdit::keyPressEvent(event);
}

} // namespace tessaron
