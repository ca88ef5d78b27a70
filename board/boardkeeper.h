#pragma once

#include "board/board.h"
#include "board/keptboard.h"
#include "storage/savepacing.h"
#include "storage/workthread.h"

#include <QObject>

#include <memory>
#include <optional>

namespace tessaron {

// Keeps the board as the user changes it, in its KeptBoard: paced as the prize file's saves are
// (SavePacing), so a change is written within about a second and at most once a second, and written
// on a WorkThread, as the prize file is, so the window never waits for the disk while the user
// plays. A board that comes due while another is written waits for it; a newer one meanwhile takes
// its place, so the newest board is always the one written last.
//
// Only the user's changes are written: the turning face down at start is none, so a run that
// changes nothing leaves the board of the last close kept, for the next start to offer.
class BoardKeeper : public QObject
{
    Q_OBJECT
public:
    // onDisk: the board the kept one holds now, if it holds one; the same board is not written
    // again. clock paces the writes; it must outlive the keeper.
    BoardKeeper(const KeptBoard &file, const std::optional<Board::Faces> &onDisk, Clock &clock,
                QObject *parent = nullptr);
    // Keeps what is still to keep, as keepNow().
    ~BoardKeeper() override;

    // The panels show these faces now.
    void changed(const Board::Faces &faces);
    // Writes the newest faces without waiting for their turn, and waits until they are written:
    // as the window closes, or when the desktop session asks programs to save.
    void keepNow();

private:
    void handOver();
    void write(const Board::Faces &faces);
    void written();

    const KeptBoard m_file;
    SavePacing m_pace;
    // The faces of the last change, and the last faces handed to the thread (or found on the
    // disk).
    Board::Faces m_newest {};
    std::optional<Board::Faces> m_handed;
    // A write runs; the faces that came due meanwhile wait for it.
    bool m_writing = false;
    std::optional<Board::Faces> m_waiting;
    // Whether the last write failed, so that a failure is reported once: read and written on the
    // thread alone.
    std::shared_ptr<bool> m_failing = std::make_shared<bool>(false);
    WorkThread m_thread;
};

} // namespace tessaron
