#pragma once

#include <QString>
#include <QStringList>

namespace tessaron {

// The notes the help label shows about the board besides the designed help texts: what the hand
// (the keyboard's drag and drop) holds, by the name of its picture (剣, 裏). Each must fit the
// label's box, two lines of 17 full-width characters.

// Ctrl+C took the picture into the hand.
QString handHoldsNote(const QString &pictureName);
// Escape emptied the hand, which held the picture.
QString handEmptiedNote(const QString &pictureName);

// The start found the board of the last close, which the first Ctrl+Z brings back; said once, at
// the start, in place of the first hint.
QString keptBoardNote();

// Every note above, for every picture the hand can hold.
QStringList boardNotes();

} // namespace tessaron
