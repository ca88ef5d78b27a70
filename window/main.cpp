/*
 * Builds the window and starts it. A start failure is shown in a box and the program exits with 1.
 */
#include "fonts.h"
#include "form1.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    tessaron::installFontSubstitutes();

    tessaron::Form1 form;
    if (const auto failure = form.start()) {
        QMessageBox::critical(&form, form.windowTitle(), *failure);
        return 1;
    }
    return app.exec();
}
