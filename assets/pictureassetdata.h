#pragma once

#include <QImage>

namespace tessaron {

// One picture as bakepictures wrote it: its file's name in assets/ and its pixels, ready to draw.
struct PictureAssetData
{
    const char *fileName;
    int width;
    int height;
    int devicePixelRatio;
    QImage::Format format;
    const unsigned char *pixels;
};

// Written at build time (pictureassetdata.cpp in the build folder).
extern const PictureAssetData pictureAssetData[];
extern const int pictureAssetCount;

} // namespace tessaron
