/*
 * Finds a picture baked in at build time by its file name, a linear search of the table, and wraps
 * its pixels as an image.
 */
#include "assets/pictureassets.h"

#include "assets/pictureassetdata.h"

#include <QLatin1StringView>

namespace tessaron {

QImage pictureAsset(QStringView fileName)
{
    for (int index = 0; index < pictureAssetCount; ++index) {
        const PictureAssetData &data = pictureAssetData[index];
        if (fileName == QLatin1StringView(data.fileName)) {
            // The const pixel constructor makes a read-only image over the static bytes, copying
            // nothing.
            QImage image(data.pixels, data.width, data.height, data.format);
            image.setDevicePixelRatio(data.devicePixelRatio);
            return image;
        }
    }
    return {};
}

} // namespace tessaron
