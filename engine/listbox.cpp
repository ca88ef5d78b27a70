#include "engine/listbox.h"

#include "engine/focusmark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace tessaron {

namespace {

// Asks for no width, so that every item is as wide as the box and its text is elided there; items
// would otherwise be as wide as their text, and a long one would only be cut off.
class BoxWideItems : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QSize(1, QStyledItemDelegate::sizeHint(option, index).height());
    }
};

} // namespace

ListBox::ListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    setItemDelegate(new BoxWideItems(this));
}

int ListBox::selectedRow() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void ListBox::mousePressEvent(QMouseEvent *event)
{
    if (!itemAt(event->position().toPoint())) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void ListBox::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event->key());
    QListWidget::keyPressEvent(event);
}

void ListBox::paintEvent(QPaintEvent *event)
{
    QListWidget::paintEvent(event);
    if (!showsFocusMark(this))
        return;
    QPainter painter(viewport());
    drawFocusMark(painter, viewport()->rect(), this);
}

} // namespace tessaron
