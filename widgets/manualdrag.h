#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;

namespace tessaron {

class DragOutline;
class PictureControl;

// The window's manual drag and drop. A control's press handler begins a drag of that control; while
// the button stays down the control's outline follows the pointer; releasing the button over a drop
// target runs the target's handler with the dragged control as its source, and releasing it
// anywhere else does nothing. The dragged control never moves.
//
// The drag rides on Qt's implicit mouse grab: after a press, the pressed control receives every
// move and the release, so the drag watches the source's own events and needs no grab of its own.
// Until the button that started it is released, the drag takes every other button's presses and
// releases, so the source sees none of them.
class ManualDrag : public QObject
{
    Q_OBJECT
public:
    using DropHandler = std::function<void(PictureControl *source)>;

    // window: the top-level widget in which the outline is drawn and drop targets are looked up.
    explicit ManualDrag(QWidget *window);
    ~ManualDrag() override;

    void addDropTarget(QWidget *target, const DropHandler &handler);
    // Runs the target's drop handler with source as the dropped control, as a drag of source
    // released over target would; returns false, doing nothing, when target is no drop target.
    bool dropOn(QWidget *target, PictureControl *source) const;

    // To be called from the source's press handler: button is the pressed button, which ends the
    // drag when it is released; grabPoint is the press position inside the source.
    void begin(PictureControl *source, Qt::MouseButton button, QPoint grabPoint);

    bool isDragging() const { return !m_source.isNull(); }
    // The outline's rectangle in window coordinates; empty when no drag is under way.
    QRect outlineGeometry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void moveOutline(QPointF globalPosition);
    void drop(QPointF globalPosition);
    void end();

    QWidget *m_window;
    DragOutline *m_outline;
    QHash<QWidget *, DropHandler> m_dropTargets;
    QPointer<PictureControl> m_source;
    Qt::MouseButton m_button = Qt::NoButton;
    QPoint m_grabPoint;
};

} // namespace tessaron
