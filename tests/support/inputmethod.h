#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>

// Typing as an input method delivers it, character by character, Japanese text as well (QTest's
// key clicks know only the keys of a Latin keyboard).
inline void typeIn(QWidget *control, const QString &text)
{
    for (const QChar character : text) {
        QInputMethodEvent typed;
        typed.setCommitString(character);
        QApplication::sendEvent(control, &typed);
    }
}
