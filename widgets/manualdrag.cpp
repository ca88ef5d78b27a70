#include "widgets/manualdrag.h"

#include "widgets/fillframe.h"
#include "widgets/picturecontrol.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

namespace tessaron {

// The outline drawn while a control is dragged: a three-pixel halftone frame, the way desktop
// toolkits have long drawn a dragged control. It lets every mouse event through, so the drop
// target lookup sees the controls below it.
class DragOutline : public QWidget
{
public:
    explicit DragOutline(QWidget *window)
        : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        fillFrame(painter, rect(), 3, QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

ManualDrag::ManualDrag(QWidget *window)
    : QObject(window)
    , m_window(window)
    , m_outline(new DragOutline(window))
{ }

ManualDrag::~ManualDrag() = default;

void ManualDrag::addDropTarget(QWidget *target, const DropHandler &handler)
{
    m_dropTargets.insert(target, handler);
}

bool ManualDrag::dropOn(QWidget *target, PictureControl *source) const
{
    const auto handler = m_dropTargets.constFind(target);
    if (handler == m_dropTargets.constEnd())
        return false;
    (*handler)(source);
    return true;
}

void ManualDrag::begin(PictureControl *source, Qt::MouseButton button, QPoint grabPoint)
{
    end();
    m_source = source;
    m_button = button;
    m_grabPoint = grabPoint;
    source->installEventFilter(this);
    m_outline->setGeometry(QRect(source->mapTo(m_window, QPoint(0, 0)), source->size()));
    m_outline->raise();
    m_outline->show();
}

QRect ManualDrag::outlineGeometry() const
{
    return isDragging() ? m_outline->geometry() : QRect();
}

bool ManualDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_source)
        return QObject::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // Another button pressed on the way is no new press of the dragged control: a right
        // click would turn a dragged panel face down, and a press on a design would start
        // another drag.
        return true;
    case QEvent::MouseMove:
        moveOutline(static_cast<QMouseEvent *>(event)->globalPosition());
        return true;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != m_button)
            return true;
        drop(mouse->globalPosition());
        return true;
    }
    case QEvent::Hide:
    case QEvent::UngrabMouse:
        // The grab was taken away (a popup, the window hidden): the drag ends without a drop.
        end();
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

void ManualDrag::moveOutline(QPointF globalPosition)
{
    m_outline->move(m_window->mapFromGlobal(globalPosition.toPoint()) - m_grabPoint);
}

void ManualDrag::drop(QPointF globalPosition)
{
    PictureControl *source = m_source;
    end();
    // The target is whatever control lies under the pointer, or a control that contains it; the
    // outline is transparent to this lookup.
    for (QWidget *hit = m_window->childAt(m_window->mapFromGlobal(globalPosition.toPoint()));
         hit && hit != m_window; hit = hit->parentWidget()) {
        if (dropOn(hit, source))
            return;
    }
}

void ManualDrag::end()
{
    if (m_source)
        m_source->removeEventFilter(this);
    m_source = nullptr;
    m_button = Qt::NoButton;
    m_outline->hide();
}

} // namespace tessaron
