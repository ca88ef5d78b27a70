#include "gains/gainlogfile.h"

#include "storage/filestamp.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace tessaron {

namespace {

// The newest whole lines of lines that together take at most room bytes.
QByteArrayView newestLines(QByteArrayView lines, qint64 room)
{
    if (lines.size() <= room)
        return lines;
    const qsizetype end = lines.indexOf('\n', lines.size() - room - 1);
    if (end < 0)
        return {};
    return lines.sliced(end + 1);
}

SystemError lastError()
{
    return SystemError {errno != 0 ? errno : EIO};
}

} // namespace

GainLogFile::GainLogFile(const StateFile &file, qint64 maxBytes)
    : m_file(file)
    , m_maxBytes(maxBytes)
{ }

GainLogFile::~GainLogFile()
{
    close();
}

GainLogFile::Opening GainLogFile::open()
{
    close();
    m_file.removeLeftovers();
    Opening opening;
    const auto reading = FileStamp::read(m_file.path());
    if (const auto *failure = std::get_if<FileStamp::ReadFailure>(&reading)) {
        // No log yet, or no state folder: the first entry makes them.
        if (failure->step == FileStamp::ReadFailure::Step::Open
            && (failure->number == ENOENT || failure->number == ENOTDIR))
            return opening;
        opening.unreadable = failure->systemError();
    } else {
        GainLogReading log = readGainLog(std::get<FileStamp::Reading>(reading).bytes);
        opening.damage = log.damage;
        if (!log.damage) {
            m_made = true;
            if (!log.entries.isEmpty())
                m_lastTime = log.entries.constLast().when;
            opening.entries = std::move(log.entries);
            // Tried again with the first entries when it fails.
            opening.error = openToAppend(log.wholeSize);
            return opening;
        }
    }
    opening.setAside = m_file.setAside();
    m_leftAlone = opening.setAside.isEmpty();
    return opening;
}

std::optional<SystemError> GainLogFile::append(const QList<GainEntry> &entries)
{
    if (m_leftAlone)
        return std::nullopt;
    QByteArray lines = std::exchange(m_unwritten, {});
    QDateTime lastTime = m_lastTime;
    for (GainEntry entry : entries) {
        if (lastTime.isValid() && entry.when < lastTime)
            entry.when = lastTime;
        if (const auto line = GainLogText::line(entry)) {
            lines += *line;
            lastTime = entry.when;
        }
    }
    if (lines.isEmpty())
        return std::nullopt;
    m_lastTime = lastTime;
    bool linesIn = false;
    std::optional<SystemError> error;
    if (m_made && m_fd < 0)
        error = openToAppend(m_size);
    if (!error && (!m_made || m_size + lines.size() > m_maxBytes))
        error = writeAnew(lines, linesIn);
    else if (!error)
        error = writeAtEnd(lines, linesIn);
    // Tried again with the next entries, the newest of them while they are many.
    if (!linesIn)
        m_unwritten = newestLines(lines, m_maxBytes / 2).toByteArray();
    return error;
}

std::optional<SystemError> GainLogFile::openToAppend(qint64 wholeSize)
{
    m_size = wholeSize;
    m_fd = ::open(QFile::encodeName(m_file.path()).constData(),
                  O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
    if (m_fd < 0)
        return lastError();
    // A torn last line goes before anything comes after it.
    struct stat status = {};
    if (::fstat(m_fd, &status) != 0)
        return lastError();
    m_cutPending = status.st_size != wholeSize;
    return std::nullopt;
}

std::optional<SystemError> GainLogFile::writeAtEnd(const QByteArray &lines, bool &linesIn)
{
    if (m_cutPending) {
        if (::ftruncate(m_fd, m_size) != 0)
            return lastError();
        m_cutPending = false;
    }
    for (qsizetype done = 0; done < lines.size();) {
        const ssize_t written
            = ::write(m_fd, lines.constData() + done, size_t(lines.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            const SystemError error = lastError();
            m_cutPending = ::ftruncate(m_fd, m_size) != 0;
            return error;
        }
        done += written;
    }
    // In the file whether or not the flush goes through: the next lines come after them.
    m_size += lines.size();
    linesIn = true;
    if (::fdatasync(m_fd) != 0)
        return lastError();
    return std::nullopt;
}

// A new file for the log, of the lines of the old one and lines after them, that takes the old
// one's place; the first of all when there is none. Past the bound, the newest of them that take
// half of it.
std::optional<SystemError> GainLogFile::writeAnew(const QByteArray &lines, bool &linesIn)
{
    const QByteArray header = GainLogText::header();
    QByteArray body;
    if (m_made) {
        const auto old = FileStamp::bytesOf(m_fd);
        if (!old || old->size() < m_size)
            return lastError();
        body = old->sliced(header.size(), m_size - header.size());
    }
    body += lines;
    const qint64 room
        = header.size() + body.size() > m_maxBytes ? m_maxBytes / 2 - header.size() : body.size();
    const QByteArrayView kept = newestLines(body, room);
    const auto error = m_made ? m_file.replace({header, kept}) : m_file.create({header, kept});
    if (error)
        return error;
    m_made = true;
    linesIn = true;
    close();
    return openToAppend(header.size() + kept.size());
}

void GainLogFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

} // namespace tessaron
