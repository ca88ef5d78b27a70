#include "app/contextmenus.h"

#include "widgets/programkeys.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

namespace tessaron {

ContextMenus::ContextMenus(const QList<QAction *> &windowActions, QObject *parent)
    : QObject(parent)
    , m_windowActions(windowActions)
{ }

void ContextMenus::offerOn(QWidget *control)
{
    control->setContextMenuPolicy(Qt::DefaultContextMenu);
    control->installEventFilter(this);
}

void ContextMenus::offerByKeyboardOn(QWidget *control)
{
    m_byKeyboard.insert(control);
    offerOn(control);
}

bool ContextMenus::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = static_cast<QWidget *>(watched);
    // The platform makes the menu key a request for the menu of its own; Shift+F10 is ours.
    if (event->type() == QEvent::KeyPress) {
        const QKeyCombination key = static_cast<QKeyEvent *>(event)->keyCombination();
        if (key.key() == Qt::Key_Menu || !isProgramKey(ProgramKey::ContextMenu, key))
            return QObject::eventFilter(watched, event);
        popUp(control, control->mapToGlobal(control->rect().center()));
        return true;
    }
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    auto *asked = static_cast<QContextMenuEvent *>(event);
    // The right press has done what it does there; the menu would only be in the way.
    if (asked->reason() == QContextMenuEvent::Mouse && m_byKeyboard.contains(watched))
        return true;
    const QPoint at = asked->reason() == QContextMenuEvent::Mouse
        ? asked->globalPos()
        : control->mapToGlobal(control->rect().center());
    popUp(control, at);
    return true;
}

void ContextMenus::popUp(QWidget *control, QPoint at)
{
    QMenu menu(control);
    m_open = &menu;
    const QList<QAction *> own = control->actions();
    menu.addActions(own);
    if (!own.isEmpty())
        menu.addSeparator();
    menu.addActions(m_windowActions);
    // As Qt's own context menus: the control waits until the menu closes.
    menu.exec(at);
}

} // namespace tessaron
