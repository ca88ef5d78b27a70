#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace tessaron {

class PrizeFileError;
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
//   「新しく作る」 or 「終了」 (the default), naming the folder where the file is kept first, byte for
//   byte, before a blank table takes its place (RecordKeeper::openBlankInstead).
// Any other failure, 「終了」, a stop signal that closes the box, and a way in that fails end the
// run. Returns none once the records are read. The box's text goes to the error output too, as
// every message of the start does.
std::optional<StartRefusal> offerWayIn(QWidget *window, RecordKeeper &records,
                                       const PrizeFileError &failure);

} // namespace tessaron
