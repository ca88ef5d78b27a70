#pragma once

#include <QString>
#include <QStringList>

namespace tessaron {

struct NameCheck;

// The notes the prize data frame shows in the help label besides the designed help texts. Each must
// fit the label's box, two lines at its designed font.
// Why a name was refused; check is not Keepable.
QString nameRefusalNote(const NameCheck &check);
QString listFullNote();
QString noPrizeDesignShownNote();
QString removalUndoableNote();
// A prize was added whose name the list held count times already.
QString sameNameNote(int count);
// The count typed (its digits as typed) lies outside what the file holds, 0 to 255.
QString countOutOfRangeNote(const QString &typed);

// What screen readers hear when a prize named name was added, or one's name changed from before
// to after; the help label does not show it.
QString prizeAddedNote(const QString &name);
QString prizeRenamedNote(const QString &before, const QString &after);

// Every note above that the help label shows: a refusal for each reason, one for a character the
// file cannot keep in each width it may take, and the longest length a name can have.
QStringList editorNotes();

} // namespace tessaron
