#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tessaron {

class PrizeFileError;

// What the keeper of the records gives the window to show besides the notes of the prize file's
// session (sessionnotes.h): the note of a save the window waits for, and its two questions.

// A save the window waits for (as it closes, say) takes longer than half a second.
QString savingNote();

// An unfinished save of file, written at modified, was found newer than it at start:
//     前に開いていた Tessaron が、景品データを保存しきらないうちに止まりました。…
//     こちらを Data.ini にしますか？…
QString takeBackQuestion(const QString &file, const QDateTime &modified);

// The save at closing failed: try again, or close as it is. What the records come to if the
// window closes: not saved, or written but perhaps not through a power loss (NotFlushed).
QString notSavedQuestion(const PrizeFileError &failure);

// Every note above that the help label may show, for a test to measure.
QStringList keeperNotes();

} // namespace tessaron
