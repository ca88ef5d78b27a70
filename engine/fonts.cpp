/*
 * Builds the window's fonts, using the IPA family when the font database lists it and the Windows
 * family name otherwise, sized in pixels from points at 96 dots per inch.
 */
#include "engine/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtMath>

#include <algorithm>

namespace tessaron {

namespace {

// Whether the font database lists family, alone or as one of several foundries' ("IPAGothic
// [IPA]").
bool isInstalled(const QString &family)
{
    // The family list is read once, on the first call, and kept for the rest of the program.
    static const QStringList installed = QFontDatabase::families();
    const QString ofFoundry = family + QLatin1String(" [");
    return std::any_of(installed.cbegin(), installed.cend(), [&](const QString &name) {
        return name == family || name.startsWith(ofFoundry);
    });
}

QFont formFont(const QString &installed, const QString &windowsFamily, qreal points, bool bold)
{
    QFont font(isInstalled(installed) ? installed : windowsFamily);
    // For example, 9 points gives 9 × 96 / 72 = 12 pixels.
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

} // namespace

QFont gothicBoldFont(qreal points)
{
    return formFont(QStringLiteral("IPAGothic"), QStringLiteral("ＭＳ ゴシック"), points, true);
}

QFont interfaceFont()
{
    return formFont(QStringLiteral("IPAPGothic"), QStringLiteral("MS UI Gothic"), 9, false);
}

} // namespace tessaron
