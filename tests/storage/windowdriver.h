#pragma once

#include "app/mainwindow.h"
#include "board/board.h"
#include "editor/prizeeditor.h"
#include "widgets/listbox.h"
#include "widgets/picturecontrol.h"
#include "widgets/textbox.h"

#include "formmouse.h"
#include "prizerecords.h"

#include <QtTest>

// The window of the records tests, driven as the user drives it.
namespace windowdriver {

constexpr int Design = 12;

inline void dropDesignOnPreview(tessaron::MainWindow &form)
{
    formmouse::dropDesignOnPreview(form, Design);
    QCOMPARE(form.editor().shownDesign(), std::optional<int>(Design));
}

// A new prize in design 12's list, typed and entered.
inline void addPrize(tessaron::MainWindow &form, const QString &name)
{
    if (form.editor().shownDesign() != Design)
        dropDesignOnPreview(form);
    form.editor().startNewPrize();
    form.editor().nameEntry()->setText(name);
    QTest::keyClick(form.editor().nameEntry(), Qt::Key_Return);
}

} // namespace windowdriver
