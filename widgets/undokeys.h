#pragma once

#include <QKeySequence>
#include <QList>

namespace tessaron {

// The keys that undo and redo, whatever key scheme the desktop follows: Ctrl+Z undoes; Ctrl+Shift+Z
// and Ctrl+Y redo.
inline QList<QKeySequence> undoKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
}

inline QList<QKeySequence> redoKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
}

} // namespace tessaron
