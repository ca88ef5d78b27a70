// The yardsticks of the start-up benchmark: a plain Qt window of Tessaron's size, measured the same
// way as the real one; built with JAPANESE_LABEL, the same window showing one line of Japanese
// text, which is what any window with Japanese text pays for its fonts.
#include "firstframe.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    // The same client area as Tessaron's window, so that both fill the same number of pixels.
    window.resize(631, 512);
#ifdef JAPANESE_LABEL
    auto *label = new QLabel(QStringLiteral("説明ウインドウ"), &window);
    label->setFont(QFont(QStringLiteral("IPAGothic")));
#endif
    tessaron::quitAfterFirstFrame(window);
    window.show();
    return app.exec();
}
