#include "widgets/longtext.h"

namespace tessaron {

QString startOf(const QString &text)
{
    constexpr qsizetype Shown = 500;
    if (text.size() <= Shown)
        return text;
    // A surrogate pair is never cut in two.
    const qsizetype cut = text.at(Shown - 1).isHighSurrogate() ? Shown - 1 : Shown;
    return text.first(cut) + QStringLiteral("…");
}

} // namespace tessaron
