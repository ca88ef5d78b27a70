#pragma once

#include "board/board.h"
#include "board/keptboard.h"
#include "storage/savepacing.h"

#include <QObject>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace tessaron {

// Keeps the board as the user changes it, in its KeptBoard: paced as the prize file's saves are
// (SavePacing), so a change is written within about a second and at most once a second, and written
// on a thread of its own, so the window never waits for the disk while the user plays. A board
// handed to that thread while it writes waits for it; a newer one handed meanwhile takes its place,
// so the newest board is always the one written last.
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
    void writeInTurn();

    const KeptBoard m_file;
    SavePacing m_pace;
    // The window's thread's: the faces of the last change, and the last faces handed over (or
    // found on the disk).
    Board::Faces m_newest {};
    std::optional<Board::Faces> m_handed;

    // Shared with the writing thread, under m_mutex.
    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_idle;
    std::optional<Board::Faces> m_next;
    bool m_writing = false;
    bool m_ending = false;

    // The writing thread's own: whether the last write failed, so a failure is reported once.
    bool m_failing = false;
    // Started at the first board to write.
    std::thread m_writer;
};

} // namespace tessaron
