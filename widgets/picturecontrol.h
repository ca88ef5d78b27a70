#pragma once

#include <QPixmap>
#include <QWidget>

namespace tessaron {

// A control that shows a picture shared by reference with other controls: setting it to another
// control's picture shows the same image (the same QPixmap, same cacheKey()), never a copy. A
// picture with a device pixel ratio of 2 (a 128-pixel picture for a 64-pixel place) is drawn in
// the room of its device-independent size, sharp on a screen scaled by two.
//
// Screen readers find it as an image; what it shows is named by whoever places it. Focused, it
// shows the focus mark once the keyboard has moved the focus (focusmark.h).
class PictureControl : public QWidget
{
    Q_OBJECT
public:
    explicit PictureControl(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);

signals:
    // Any mouse button pressed on the control, with the press position in the control.
    void mouseDown(Qt::MouseButton button, QPoint position);
    // A key pressed while the control has the focus (Tab and Shift+Tab move the focus instead).
    void keyDown(QKeyCombination key);
    // setPicture() was called, with this or another picture.
    void pictureChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPixmap m_picture;
};

// A picture box: draws its picture unscaled from the top-left corner of its client area, on the
// system's window background, inside a flat one-pixel border; the focus mark lies inside the
// border.
class PictureBox : public PictureControl
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// An image control: stretches its picture to its own size, without a border or background; the
// focus mark lies along its edges.
class StretchedImage : public PictureControl
{
    Q_OBJECT
public:
    explicit StretchedImage(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace tessaron
