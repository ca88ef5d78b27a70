#pragma once

#include <QString>
#include <QStringList>

namespace tessaron {

struct NameRefusal;

// The notes the prize data frame shows in the help label besides the designed help texts. Each must
// fit the label's box, two lines at its designed font.
QString nameRefusalNote(const NameRefusal &refusal);
QString listFullNote();
QString noPrizeDesignShownNote();
QString removalUndoableNote();

// Every note above: a refusal for each reason, one for a character the file cannot keep in each
// width it may take.
QStringList editorNotes();

} // namespace tessaron
