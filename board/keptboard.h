#pragma once

#include "board/board.h"
#include "storage/statefile.h"
#include "storage/systemerror.h"

#include <QString>

#include <optional>

namespace tessaron {

// The board a prize file's window showed when it last closed, kept for the next run in the user's
// state folder (StateFile "board"): each prize file has a board of its own,
//     /home/aoi/games/Data.ini -> ~/.local/state/tessaron/board-<32 hexadecimal digits>
// The text is FacesText's.
class KeptBoard
{
public:
    struct Reading
    {
        // The board, when one is kept and reads whole.
        std::optional<Board::Faces> faces;
        // Where a board that could not be read went, when it could be moved.
        QString setAside;
    };

    // The user's state folder for the program (StateFile::folder()).
    static QString folder() { return StateFile::folder(); }

    // prizeFile: the prize file's canonical path.
    explicit KeptBoard(const QString &prizeFile);

    QString path() const { return m_file.path(); }

    // The kept board. One that cannot be read (damaged, written in another version's format, not
    // a file, not readable) is no board: it is set aside as "<name>.unreadable-YYYYMMDD-HHMMSS"
    // ("-2", "-3" ... after it when the name is taken), never removed, for whoever wants to look.
    Reading read() const;

    // Writes faces to a new file, readable by the user alone, that then takes the kept board's
    // place (DurableFile), so a crash leaves the old board or the new one. A missing state folder,
    // and every missing folder above it, is made first, open to the user alone (0700).
    std::optional<SystemError> write(const Board::Faces &faces) const;

private:
    StateFile m_file;
};

} // namespace tessaron
