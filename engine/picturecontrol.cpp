/*
 * A picture control holds a pixmap and reports each mouse press with its button and position. The
 * picture box draws the pixmap unscaled inside a one-pixel border on the base colour. The
 * stretched image scales the pixmap to fill the whole control.
 */
#include "engine/picturecontrol.h"

#include <QMouseEvent>
#include <QPainter>

namespace tessaron {

PictureControl::PictureControl(QWidget *parent)
    : QWidget(parent)
{ }

void PictureControl::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void PictureControl::mousePressEvent(QMouseEvent *event)
{
    emit mouseDown(event->button(), event->position().toPoint());
}

PictureBox::PictureBox(QWidget *parent)
    : PictureControl(parent)
{
    // Picture boxes use the system's window colours, not the green of the form around them.
    setBackgroundRole(QPalette::Base);
    setForegroundRole(QPalette::Text);
    // The paint event covers every pixel itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect client = rect().adjusted(1, 1, -1, -1);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    if (!picture().isNull()) {
        // Clipping to the area inside the border keeps a picture larger than the box from painting
        // over the frame.
        painter.setClipRect(client);
        painter.drawPixmap(client.topLeft(), picture());
        painter.setClipping(false);
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

StretchedImage::StretchedImage(QWidget *parent)
    : PictureControl(parent)
{ }

void StretchedImage::paintEvent(QPaintEvent *)
{
    if (picture().isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture());
}

} // namespace tessaron
