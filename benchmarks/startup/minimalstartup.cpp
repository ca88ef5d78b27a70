// The yardstick of the start-up benchmark: a plain Qt window of Tessaron's size, measured the same
// way as the real one.
#include "firstframe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    // The same client area as Tessaron's window, so that both fill the same number of pixels.
    window.resize(631, 512);
    tessaron::quitAfterFirstFrame(window);
    window.show();
    return app.exec();
}
