/*
 * Checks a prize name in a fixed order (empty, double quote, line break, then each character
 * through Cp932Codec::canEncode) and returns the first refusal, or nothing when the name passes.
 */
#include "prizes/prizename.h"

#include "prizes/cp932codec.h"

namespace tessaron {

std::optional<NameRefusal> checkPrizeName(const QString &name)
{
    if (name.isEmpty())
        return NameRefusal {NameRefusal::Reason::Empty, {}};
    if (name.contains(QLatin1Char('"')))
        return NameRefusal {NameRefusal::Reason::DoubleQuote, {}};
    if (name.contains(QLatin1Char('\n')) || name.contains(QLatin1Char('\r')))
        return NameRefusal {NameRefusal::Reason::LineBreak, {}};
    for (qsizetype at = 0; at < name.size();) {
        // A high surrogate with a unit after it is checked together with that unit, so a refused
        // pair is reported whole; a lone surrogate at the end is checked by itself.
        const qsizetype length = name.at(at).isHighSurrogate() && at + 1 < name.size() ? 2 : 1;
        const QString character = name.mid(at, length);
        if (!Cp932Codec::canEncode(character))
            return NameRefusal {NameRefusal::Reason::Unencodable, character};
        at += length;
    }
    return std::nullopt;
}

} // namespace tessaron
