#include "board/boardkeeper.h"

#include "format/prizefileerror.h"

#include <utility>

namespace tessaron {

BoardKeeper::BoardKeeper(const KeptBoard &file, const std::optional<Board::Faces> &onDisk,
                         Clock &clock, QObject *parent)
    : QObject(parent)
    , m_file(file)
    , m_pace(clock)
    , m_handed(onDisk)
    , m_thread(QStringLiteral("board saves"))
{
    connect(&m_pace, &SavePacing::due, this, &BoardKeeper::handOver);
}

BoardKeeper::~BoardKeeper()
{
    keepNow();
}

void BoardKeeper::changed(const Board::Faces &faces)
{
    m_newest = faces;
    m_pace.changed();
}

void BoardKeeper::keepNow()
{
    if (m_pace.isPending())
        handOver();
    // A board that waits goes after the one written: each in turn on the thread.
    if (const auto waiting = std::exchange(m_waiting, std::nullopt))
        write(*waiting);
    m_thread.waitForWork();
}

void BoardKeeper::handOver()
{
    m_pace.started();
    if (m_handed == m_newest)
        return;
    m_handed = m_newest;
    if (m_writing)
        m_waiting = m_newest;
    else
        write(m_newest);
}

void BoardKeeper::write(const Board::Faces &faces)
{
    m_writing = true;
    // A failure is told on the thread itself, so that one at closing is told too; the flag that
    // tells it once is the thread's alone, as the writes run one at a time there.
    m_thread.run(
        [file = m_file, faces, failing = m_failing] {
            const auto error = file.write(faces);
            if (error && !*failing) {
                qWarning("%s",
                         qUtf8Printable(QStringLiteral("盤面を保存できません: %1（%2）")
                                            .arg(error->text(), whereIs(file.path()))));
            }
            *failing = error.has_value();
            return true;
        },
        [this](bool) { written(); });
}

void BoardKeeper::written()
{
    m_writing = false;
    if (const auto waiting = std::exchange(m_waiting, std::nullopt))
        write(*waiting);
}

} // namespace tessaron
