/*
 * Builds a picture's asset name, "07" for design 7 or "back", adds "@2x.png" or ".png" as
 * usesDoubleSize decides, and turns the image that pictureAsset returns into a pixmap.
 */
#include "designs/pictures.h"

#include "assets/pictureassets.h"

#include <QString>

namespace tessaron {

namespace {

QPixmap loadPicture(const QString &name, qreal devicePixelRatio)
{
    return QPixmap::fromImage(pictureAsset(
        name
        + (usesDoubleSize(devicePixelRatio) ? QStringLiteral("@2x.png") : QStringLiteral(".png"))));
}

} // namespace

QPixmap loadDesignPicture(int design, qreal devicePixelRatio)
{
    // The number is padded to two digits with zeros: 7 gives "07", 39 gives "39".
    return loadPicture(QStringLiteral("%1").arg(design, 2, 10, QLatin1Char('0')), devicePixelRatio);
}

QPixmap loadBackPicture(qreal devicePixelRatio)
{
    return loadPicture(QStringLiteral("back"), devicePixelRatio);
}

} // namespace tessaron
