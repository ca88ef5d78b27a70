#pragma once

#include "app/mainwindow.h"

#include "datafolder.h"

#include <QTest>

#include <memory>

// The main window of a widget test: a MainWindow on a DataFolder's prize file, started and on
// screen. Tests whose keys and focus go to the active window wait until it is active as well. Given
// a clock, the saves are paced by it (ManualClock): such a test moves it on rather than wait.
enum class Shown { Exposed, Active };

// Sets the window's records up as a test needs them before the user acts, as if the file had
// held them: no step of undo, nothing saved for it until the next change.
template <typename Change> void setUpRecords(tessaron::MainWindow &form, Change change)
{
    tessaron::PrizeTable table = form.prizeTable();
    change(table);
    form.prizeRecords().reset(table);
}

inline void startForm(std::unique_ptr<tessaron::MainWindow> &form, const DataFolder &folder,
                      Shown shown = Shown::Exposed, tessaron::Clock *clock = nullptr)
{
    form = clock ? std::make_unique<tessaron::MainWindow>(folder.filePath(), *clock)
                 : std::make_unique<tessaron::MainWindow>(folder.filePath());
    const auto failure = form->start();
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    if (shown == Shown::Active) {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    } else {
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
}
