#pragma once

#include "board/board.h"
#include "editor/prizeeditor.h"
#include "engine/listbox.h"
#include "engine/picturecontrol.h"
#include "engine/textbox.h"
#include "window/form1.h"

#include "formmouse.h"
#include "prizerecords.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>

// The window of the records tests, driven as the user drives it.
namespace windowdriver {

constexpr int Design = 12;

inline void dropDesignOnPreview(tessaron::Form1 &form)
{
    formmouse::dropDesignOnPreview(form, Design);
    QCOMPARE(form.editor().shownDesign(), std::optional<int>(Design));
}

// A new prize in design 12's list, typed and entered.
inline void addPrize(tessaron::Form1 &form, const QString &name)
{
    if (form.editor().shownDesign() != Design)
        dropDesignOnPreview(form);
    form.editor().Command2_Click();
    form.editor().Text1()->setText(name);
    QTest::keyClick(form.editor().Text1(), Qt::Key_Return);
}

// Runs `answer` on the first message box that opens.
inline void whenBoxOpens(std::function<void(QMessageBox *)> answer)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(box);
        }
    });
    timer->start(20);
}

} // namespace windowdriver
