// The real window for the start-up benchmark, started exactly as the program starts it (main.cpp),
// stopped at its first frame.
#include "app/mainwindow.h"
#include "app/qtjapanese.h"
#include "app/stopsignals.h"
#include "firstframe.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tessaron::installQtJapanese(app);

    tessaron::MainWindow form;
    const tessaron::StopSignals stopSignals([&form] { form.closeUnattended(); });
    tessaron::quitAfterFirstFrame(form);
    if (const auto failure = form.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(*failure));
        return 1;
    }
    return app.exec();
}
