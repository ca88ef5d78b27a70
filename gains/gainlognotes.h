#pragma once

#include <QString>
#include <QStringList>

namespace tessaron {

// What the log of gains has the help label say, each worded here alone:
// the log did not read and was set aside under a name of its own; a new one begins;
QString gainLogSetAsideNote();
// the log did not read and could not be set aside either: this run adds nothing to it;
QString gainLogLeftAloneNote();
// the log could not be written, for cause (SystemError::text()); the records are saved as before.
QString gainLogFailedNote(const QString &cause);

// Every note above with the longest arguments it takes, for a test to measure.
QStringList gainLogNotes();

} // namespace tessaron
