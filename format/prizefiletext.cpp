/*
 * Lays out the prize file's text as a row of byte views: quotes, mended names, counts and line
 * ends go into one buffer, m_frames, while a name that needs no mending stays a view of the
 * table's bytes. bytes() joins the pieces with one allocation; isText() compares bytes with them
 * in order without joining them.
 */
#include "format/prizefiletext.h"

#include "format/prizefileformat.h"

#include <variant>

namespace tessaron {

PrizeFileText::PrizeFileText(const PrizeTable &table)
    : m_table(table)
{
    // The frames are made first and the pieces taken of them after, once m_frames no longer
    // grows and moves: until then a piece is a name's slot or a stretch of the frames.
    struct Stretch
    {
        qsizetype from = 0;
        qsizetype to = 0;
    };
    // At most three parts per record: the stretch up to the name, the name, and the stretch after
    // it.
    std::vector<std::variant<Stretch, QByteArrayView>> parts;
    parts.reserve(3 * PrizeTable::RecordCount);
    const auto frame = [this, &parts](qsizetype from) {
        parts.push_back(Stretch {from, m_frames.size()});
    };
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
            const QByteArrayView name = m_table.nameBytes(design, slot);
            qsizetype from = m_frames.size();
            m_frames += '"';
            // Such a name ends the stretch at its opening quote, and the next stretch starts after
            // the name.
            if (PrizeFileFormat::writesAsItIs(name)) {
                frame(from);
                parts.push_back(name);
                from = m_frames.size();
            } else {
                m_frames += PrizeFileFormat::mended(name);
            }
            PrizeFileFormat::appendAfterName(m_frames, m_table.count(design, slot));
            frame(from);
        }
    }
    m_pieces.reserve(parts.size());
    for (const auto &part : parts) {
        if (const auto *stretch = std::get_if<Stretch>(&part))
            m_pieces.push_back(
                QByteArrayView(m_frames).sliced(stretch->from, stretch->to - stretch->from));
        else
            m_pieces.push_back(std::get<QByteArrayView>(part));
    }
}

QByteArray PrizeFileText::bytes() const
{
    qsizetype size = 0;
    for (const QByteArrayView piece : m_pieces)
        size += piece.size();
    QByteArray text;
    text.reserve(size);
    for (const QByteArrayView piece : m_pieces)
        text.append(piece.data(), piece.size());
    return text;
}

bool PrizeFileText::isText(QByteArrayView bytes) const
{
    qsizetype at = 0;
    for (const QByteArrayView piece : m_pieces) {
        // The length is tested first so that sliced() never reaches past the end of bytes.
        if (bytes.size() - at < piece.size() || bytes.sliced(at, piece.size()) != piece)
            return false;
        at += piece.size();
    }
    // Bytes left over after the last piece mean the text is only their prefix.
    return at == bytes.size();
}

} // namespace tessaron
