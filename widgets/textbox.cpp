#include "widgets/textbox.h"

#include "widgets/programkeys.h"

#include <QKeyEvent>

namespace tessaron {

namespace {

bool isOneOf(const QKeyEvent *event, const QList<QKeySequence> &keys)
{
    return keys.contains(QKeySequence(event->keyCombination()));
}

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{ }

bool TextBox::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isOneOf(key, keysOf(ProgramKey::Undo)) || isOneOf(key, keysOf(ProgramKey::Redo))) {
            event->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

// A held key repeats its press. Qt marks the repeats, but on X it does so by finding the press of
// a repeat already queued behind its release, and a press that arrives a moment later passes for
// a new one: so a press of Enter while it is still down, or at the moment of its release (X gives
// a repeat's release and press the same time), is a repeat too. A person's second press comes
// tens of milliseconds after the release at least.
bool TextBox::repeatsEnter(const QKeyEvent *press) const
{
    constexpr quint64 SameMoment = 10; // milliseconds, as Qt allows between a repeat's events
    return press->isAutoRepeat() || m_enterDown
        || (press->timestamp() != 0 && m_enterReleasedAt != 0
            && press->timestamp() - m_enterReleasedAt <= SameMoment);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event) && repeatsEnter(event)) {
        event->accept();
        return;
    }
    if (isEnter(event))
        m_enterDown = true;
    if (isOneOf(event, keysOf(ProgramKey::Undo)))
        undo();
    else if (isOneOf(event, keysOf(ProgramKey::Redo)))
        redo();
    else
        QLineEdit::keyPressEvent(event);
}

void TextBox::keyReleaseEvent(QKeyEvent *event)
{
    if (isEnter(event) && !event->isAutoRepeat()) {
        m_enterDown = false;
        m_enterReleasedAt = event->timestamp();
    }
    QLineEdit::keyReleaseEvent(event);
}

// The release of a key held while the focus leaves goes elsewhere.
void TextBox::focusOutEvent(QFocusEvent *event)
{
    m_enterDown = false;
    QLineEdit::focusOutEvent(event);
}

} // namespace tessaron
