// The real window for the start-up benchmark, started exactly as the program starts it, stopped at
// its first frame.
#include "engine/fonts.h"
#include "firstframe.h"
#include "window/form1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tessaron::installFontSubstitutes();

    tessaron::Form1 form;
    tessaron::quitAfterFirstFrame(form);
    if (const auto failure = form.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        return 1;
    }
    return app.exec();
}
