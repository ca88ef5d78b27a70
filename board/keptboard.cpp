/*
 * Keeps one board for each prize file in a StateFile named "board". read clears leftovers, reads
 * at most FacesText::Largest bytes and parses them with FacesText; a file that is there but cannot
 * be opened, read or parsed is set aside. write replaces the file with FacesText's text through
 * the StateFile.
 */
#include "board/keptboard.h"

#include "board/facestext.h"
#include "storage/filestamp.h"

#include <cerrno>

namespace tessaron {

KeptBoard::KeptBoard(const QString &prizeFile)
    : m_file(QStringLiteral("board"), prizeFile)
{ }

KeptBoard::Reading KeptBoard::read() const
{
    m_file.removeLeftovers();
    const auto reading = FileStamp::read(m_file.path(), FacesText::Largest);
    if (const auto *failure = std::get_if<FileStamp::ReadFailure>(&reading)) {
        // No board kept yet, or no state folder: nothing to set aside.
        const bool none = failure->step == FileStamp::ReadFailure::Step::Open
            && (failure->number == ENOENT || failure->number == ENOTDIR);
        // Only a file or folder that does not exist counts as no board. Any other failure to open
        // or read sets the file aside and reports where it went.
        return {std::nullopt, none ? QString() : m_file.setAside()};
    }
    // Bytes that FacesText refuses are also set aside, so the damaged file no longer stands in the
    // board's place.
    if (const auto faces = FacesText::read(std::get<FileStamp::Reading>(reading).bytes))
        return {faces, {}};
    return {std::nullopt, m_file.setAside()};
}

std::optional<SystemError> KeptBoard::write(const Board::Faces &faces) const
{
    const QByteArray text = FacesText::write(faces);
    return m_file.replace({text});
}

} // namespace tessaron
