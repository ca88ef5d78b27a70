#pragma once

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSet>

class QAction;
class QWidget;

namespace tessaron {

// The context menus of the main window's board, palette and prize data frame: the control's own
// actions (名前を変える of 景品データ), then the windows the main window opens, each with its keys
// shown. The menu is made as it opens, from the list of window actions as it stands then: an
// action the main window adds to the list is in every menu from then on.
//
// A right click on a panel turns it face down, and one on a palette picture starts a drag; there
// the menu key (or Shift+F10) alone opens the menu. Elsewhere in the control a right click does
// too.
class ContextMenus : public QObject
{
    Q_OBJECT
public:
    // windowActions must outlive this.
    explicit ContextMenus(const QList<QAction *> &windowActions, QObject *parent = nullptr);

    // The control, and the controls in it that leave the context menu to it, get the menu.
    void offerOn(QWidget *control);
    // A control whose right click does something else: the keyboard alone opens its menu.
    void offerByKeyboardOn(QWidget *control);

    // The menu open, if one is: the control waits in it until it closes.
    QMenu *openMenu() const { return m_open; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void popUp(QWidget *control, QPoint at);

    const QList<QAction *> &m_windowActions;
    QSet<QObject *> m_byKeyboard;
    QPointer<QMenu> m_open;
};

} // namespace tessaron
