#include "widgets/fonts.h"

#include <QFontDatabase>
#include <QStringList>
#include <QtMath>

#include <algorithm>

namespace tessaron {

namespace {

// Whether installed lists family, alone or as one of several foundries' ("IPAGothic [IPA]").
bool lists(const QStringList &installed, const QString &family)
{
    const QString ofFoundry = family + QLatin1String(" [");
    return std::any_of(installed.cbegin(), installed.cend(), [&](const QString &name) {
        return name == family || name.startsWith(ofFoundry);
    });
}

QFont formFont(const QStringList &windowsNames, const QString &standIn, qreal points, bool bold)
{
    static const QStringList installed = QFontDatabase::families();
    QFont font(familyToAskFor(installed, windowsNames, standIn));
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

} // namespace

QString familyToAskFor(const QStringList &installed, const QStringList &windowsNames,
                       const QString &standIn)
{
    for (const QString &name : windowsNames) {
        if (lists(installed, name))
            return name;
    }
    return lists(installed, standIn) ? standIn : windowsNames.value(0);
}

QFont gothicBoldFont(qreal points)
{
    // Fontconfig lists the font by its Japanese or its English name, as the locale has it.
    return formFont({QStringLiteral("ＭＳ ゴシック"), QStringLiteral("MS Gothic")},
                    QStringLiteral("IPAGothic"), points, true);
}

QFont interfaceFont()
{
    return formFont({QStringLiteral("MS UI Gothic")}, QStringLiteral("IPAPGothic"), 9, false);
}

} // namespace tessaron
