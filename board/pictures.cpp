#include "board/pictures.h"

#include <QString>

namespace tessaron {

namespace {

// Qt gives a picture whose name ends in @2x a device pixel ratio of 2.
QPixmap loadPicture(const QString &name, qreal devicePixelRatio)
{
    return QPixmap(
        QStringLiteral(":/assets/%1%2.png")
            .arg(name, usesDoubleSize(devicePixelRatio) ? QStringLiteral("@2x") : QString()));
}

} // namespace

QPixmap loadDesignPicture(int design, qreal devicePixelRatio)
{
    return loadPicture(QStringLiteral("%1").arg(design, 2, 10, QLatin1Char('0')), devicePixelRatio);
}

QPixmap loadBackPicture(qreal devicePixelRatio)
{
    return loadPicture(QStringLiteral("back"), devicePixelRatio);
}

} // namespace tessaron
