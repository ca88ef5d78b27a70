#include "widgets/listbox.h"

#include "widgets/focusmark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <optional>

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

// The row a key selects in a list of `count` items with none selected: the first or the last for
// the keys that move the selection, on the main keys or the keypad; none for any other key.
std::optional<int> rowSelectedFromNone(const QKeyEvent *event, int count)
{
    if (count == 0 || (event->modifiers() & ~Qt::KeypadModifier))
        return std::nullopt;
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
        return 0;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
    case Qt::Key_End:
        return count - 1;
    default:
        return std::nullopt;
    }
}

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
    if (event->button() != Qt::LeftButton || !itemAt(event->position().toPoint())) {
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
    // Qt would move from the current item, which it sets without selecting it when Tab enters the
    // box: Down would pass over the first item, and with one item select nothing.
    if (selectedRow() < 0) {
        if (const auto row = rowSelectedFromNone(event, count())) {
            setCurrentRow(*row, QItemSelectionModel::ClearAndSelect);
            event->accept();
            return;
        }
    }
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
