#include "board/boardkeeper.h"

#include "format/prizefileerror.h"

namespace tessaron {

BoardKeeper::BoardKeeper(const KeptBoard &file, const std::optional<Board::Faces> &onDisk,
                         Clock &clock, QObject *parent)
    : QObject(parent)
    , m_file(file)
    , m_pace(clock)
    , m_handed(onDisk)
{
    connect(&m_pace, &SavePacing::due, this, &BoardKeeper::handOver);
}

BoardKeeper::~BoardKeeper()
{
    keepNow();
    if (!m_writer.joinable())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_ending = true;
    }
    m_work.notify_one();
    m_writer.join();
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
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_next && !m_writing; });
}

void BoardKeeper::handOver()
{
    m_pace.started();
    if (m_handed == m_newest)
        return;
    m_handed = m_newest;
    {
        const std::lock_guard lock(m_mutex);
        m_next = m_newest;
    }
    if (!m_writer.joinable())
        m_writer = std::thread(&BoardKeeper::writeInTurn, this);
    m_work.notify_one();
}

void BoardKeeper::writeInTurn()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_next || m_ending; });
        if (!m_next)
            return;
        const Board::Faces faces = *m_next;
        m_next.reset();
        m_writing = true;
        lock.unlock();

        const auto error = m_file.write(faces);
        if (error && !m_failing) {
            qWarning("%s",
                     qUtf8Printable(QStringLiteral("盤面を保存できません: %1（%2）")
                                        .arg(error->text(), whereIs(m_file.path()))));
        }
        m_failing = error.has_value();

        lock.lock();
        m_writing = false;
        m_idle.notify_all();
    }
}

} // namespace tessaron
