// The real window for the start-up benchmark, started exactly as the program starts it (main.cpp),
// stopped at its first frame.
#include "firstframe.h"
#include "window/form1.h"
#include "window/qtjapanese.h"
#include "window/stopsignals.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tessaron::installQtJapanese(app);

    tessaron::Form1 form;
    const tessaron::StopSignals stopSignals([&form] { form.closeUnattended(); });
    tessaron::quitAfterFirstFrame(form);
    if (const auto failure = form.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        return 1;
    }
    return app.exec();
}
