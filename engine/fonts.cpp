#include "engine/fonts.h"

#include <QStringList>
#include <QtMath>

namespace tessaron {

static const QString GothicFamily = QStringLiteral("ＭＳ ゴシック");
static const QString InterfaceFamily = QStringLiteral("MS UI Gothic");

void installFontSubstitutes()
{
    QFont::insertSubstitutions(GothicFamily, {QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), {QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(InterfaceFamily, {QStringLiteral("IPAPGothic")});
}

static QFont formFont(const QString &family, qreal points, bool bold)
{
    QFont font(family);
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(bold);
    return font;
}

QFont gothicBoldFont(qreal points)
{
    return formFont(GothicFamily, points, true);
}

QFont interfaceFont()
{
    return formFont(InterfaceFamily, 9, false);
}

} // namespace tessaron
