#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tessaron {

class PrizeFileError;
class PrizeTable;
class RecordKeeper;

// Why a start ends: the message, and whether the user has read it already, in the box where
// they chose to end.
struct StartRefusal
{
    QString message;
    bool told = false;
};

// What the start offers when the prize file cannot be read, over window, instead of only ending:
// - a file refused for its text, with a whole version kept: the message (with the version to put
//   back, its folder in full) and the choice 「前の版で開く」 (the default) or 「終了」; the first
//   keeps the file as it is as a version and opens the newest whole version, saved as the file at
//   once (RecordKeeper::openRescue);
// - a missing file: the message and the choice 「新しく作る」 (the default; the box names the
//   folder in full) or 「終了」; the first makes a blank file and opens it (createBlank);
// - a file refused for its text with no whole version kept: the message and the choice
//   「新しく作る」 or 「終了」 (the default), naming the folder where the file is kept first, byte
//   for byte, before a blank table takes its place (RecordKeeper::openBlankInstead).
// Any other failure, 「終了」, a stop signal that closes the box, and a way in that fails end the
// run. Returns none once the records are read into read. The box's text goes to the error output
// too, as every message of the start does.
std::optional<StartRefusal> offerWayIn(QWidget *window, RecordKeeper &records,
                                       const PrizeFileError &failure, PrizeTable &read);

// Once the records are read from a file that looks saved as UTF-8 (an editor's default), over
// window: says so, with a name both ways, and offers 「UTF-8 として読む」 (the default: the names
// read as UTF-8 and saved in code page 932 at once, the file as it was kept as a version) or
// 「そのまま開く」. A name that code page 932 cannot hold is refused with its record named, in a
// box of its own, and the file opens as it is. read: the records as read, read again if asked.
void offerUtf8Reading(QWidget *window, RecordKeeper &records, PrizeTable &read);

} // namespace tessaron
