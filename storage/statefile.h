#pragma once

#include "format/textpieces.h"
#include "storage/systemerror.h"

#include <QString>

#include <optional>

namespace tessaron {

// A file the program keeps for one prize file in the user's state folder, never beside the prize
// file, whose folder may be read-only or shared: the board of the last close, the log of gains.
// Each is named after what it holds and a hash of the prize file's canonical path:
//     board, /home/aoi/games/Data.ini -> ~/.local/state/tessaron/board-<32 hexadecimal digits>
//     gains, /home/aoi/games/Data.ini -> ~/.local/state/tessaron/gains-<the same digits>
class StateFile
{
public:
    // The user's state folder for the program: $XDG_STATE_HOME/tessaron, or
    // ~/.local/state/tessaron where XDG_STATE_HOME is unset or no absolute path.
    static QString folder();

    // kind: what the file holds ("board"); prizeFile: the prize file's canonical path.
    StateFile(const QString &kind, const QString &prizeFile);
    // The file at path, for the tests of what keeps one.
    explicit StateFile(const QString &path);

    QString path() const { return m_path; }

    // Removes what a write that a crash cut off left beside the file: its own temporary names
    // (DurableFile::temporaryPrefix), nobody else's.
    void removeLeftovers() const;
    // Moves a file that cannot be read aside as "<name>.unreadable-YYYYMMDD-HHMMSS" ("-2", "-3"
    // ... after it when the name is taken), never removed, for whoever wants to look; gives where
    // it went, or nothing when it could not be moved.
    QString setAside() const;
    // Writes text to a new file, readable by the user alone, that then takes this file's place
    // (DurableFile), so that a crash leaves the old file or the new one. A missing state folder,
    // and every missing folder above it, is made first, open to the user alone (0700).
    std::optional<SystemError> replace(const TextPieces &text) const;
    // The same for a file that is not there yet, never replacing one (EEXIST then).
    std::optional<SystemError> create(const TextPieces &text) const;

private:
    std::optional<SystemError> makeFolders() const;

    QString m_path;
};

} // namespace tessaron
