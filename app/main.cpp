#include "app/mainwindow.h"
#include "app/qtjapanese.h"
#include "app/stopsignals.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (!tessaron::installQtJapanese(app))
        qWarning("Qt's Japanese translation (qt6-translations-l10n) is missing: Qt's own words "
                 "stay English");

    tessaron::MainWindow form;
    const tessaron::StopSignals stopSignals([&form] { form.closeUnattended(); });
    if (const auto failure = form.start()) {
        // The prize file could not be read, or another copy has it open: the program ends before
        // anything could overwrite it.
        qWarning("%s", qUtf8Printable(form.startDetail().value_or(*failure)));
        if (!form.closingUnattended() && !form.startRefusalTold())
            QMessageBox::critical(&form, form.windowTitle(), *failure);
        form.bringOtherCopyToFront();
        return 1;
    }
    const int status = app.exec();
    return form.saveFailed() ? 1 : status;
}
