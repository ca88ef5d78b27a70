#pragma once

#include "app/form1.h"

#include "datafolder.h"

#include <QTest>

#include <memory>

// The main window of a widget test: a Form1 on a DataFolder's prize file, started and on screen.
// Tests whose keys and focus go to the active window wait until it is active as well. Given a
// clock, the saves are paced by it (ManualClock): such a test moves it on rather than wait.
enum class Shown { Exposed, Active };

inline void startForm(std::unique_ptr<tessaron::Form1> &form, const DataFolder &folder,
                      Shown shown = Shown::Exposed, tessaron::Clock *clock = nullptr)
{
    form = clock ? std::make_unique<tessaron::Form1>(folder.filePath(), *clock)
                 : std::make_unique<tessaron::Form1>(folder.filePath());
    const auto failure = form->start();
    QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    if (shown == Shown::Active) {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    } else {
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
}
