/*
 * Fills a picture's name into fixed sentences for the help label; boardNotes() gathers the
 * kept-board note and both hand notes for every picture.
 */
#include "board/boardnotes.h"

#include "board/board.h"
#include "designs/designnames.h"

namespace tessaron {

QString handHoldsNote(const QString &pictureName)
{
    return QStringLiteral("「%1」を持っています。Ctrl+V で置けます").arg(pictureName);
}

QString handEmptiedNote(const QString &pictureName)
{
    return QStringLiteral("「%1」を手放しました").arg(pictureName);
}

QString keptBoardNote()
{
    return QStringLiteral("Ctrl+Z で前回の盤面に戻せます");
}

QStringList boardNotes()
{
    // The back comes first, then designs 0 to 39, giving 1 + 41 × 2 = 83 notes.
    QStringList pictureNames {backName()};
    for (int design = 0; design < Board::DesignCount; ++design)
        pictureNames << designName(design);
    QStringList notes {keptBoardNote()};
    for (const QString &name : pictureNames)
        notes << handHoldsNote(name) << handEmptiedNote(name);
    return notes;
}

} // namespace tessaron
