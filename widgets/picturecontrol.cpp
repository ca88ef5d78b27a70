#include "widgets/picturecontrol.h"

#include "widgets/accessibility.h"
#include "widgets/focusmark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace tessaron {

PictureControl::PictureControl(QWidget *parent)
    : QWidget(parent)
{
    installAccessibleControls();
}

void PictureControl::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
    emit pictureChanged();
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event->button(), event->position().toPoint());
}

void PictureControl::keyPressEvent(QKeyEvent *event)
{
    emit keyDown(event->keyCombination());
    QWidget::keyPressEvent(event);
}

PictureBox::PictureBox(QWidget *parent)
    : PictureControl(parent)
{
    // Picture boxes use the system's window colours, not the green of the form around them.
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect client = rect().adjusted(1, 1, -1, -1);
    // The border is the box filled, with the client area filled inside it: a stroked line would
    // straddle the pixels' edges, and at a scale of 2 half of it would fall on the picture.
    painter.fillRect(rect(), palette().color(QPalette::Text));
    painter.fillRect(client, palette().color(QPalette::Base));
    if (!picture().isNull()) {
        // Only a picture whose pixels do not fall on the screen's one to one is scaled: a
        // 128-pixel picture at a scale of 1.5, say.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setClipRect(client);
        painter.drawPixmap(client.topLeft(), picture());
    }
    if (showsFocusMark(this))
        drawFocusMark(painter, client, this);
}

StretchedImage::StretchedImage(QWidget *parent)
    : PictureControl(parent)
{ }

void StretchedImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!picture().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), picture());
    }
    if (showsFocusMark(this))
        drawFocusMark(painter, rect(), this);
}

} // namespace tessaron
