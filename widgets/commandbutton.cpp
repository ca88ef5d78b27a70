#include "widgets/commandbutton.h"

#include <QKeyEvent>

namespace tessaron {

CommandButton::CommandButton(const QString &caption, QWidget *parent)
    : QPushButton(caption, parent)
{ }

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    // Outside a dialog Qt leaves Enter to the window; a held Enter presses the button once.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

} // namespace tessaron
