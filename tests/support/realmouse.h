#pragma once

#include <QTest>
#include <QWidget>
#include <QWindow>

// Mouse input through the platform layer, as a user's mouse delivers it: the pressed control keeps
// the mouse until the button is released, so a drag ends wherever the pointer is released. (QTest's
// QWidget overloads would deliver each event straight to one widget instead.) Points are in the
// window's coordinates.
namespace realmouse {

inline QPoint centreOf(const QWidget *window, const QWidget *control)
{
    return control->mapTo(window, control->rect().center());
}

// Press over one place, move in steps and release over another.
inline void dragAndDrop(QWidget *window, QPoint from, QPoint to,
                        Qt::MouseButton button = Qt::LeftButton)
{
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, button, {}, from);
    QTest::mouseMove(handle, (from + to) / 2);
    QTest::mouseMove(handle, to);
    QTest::mouseRelease(handle, button, {}, to);
}

inline void click(QWidget *window, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(window->windowHandle(), button, {}, at);
}

} // namespace realmouse
