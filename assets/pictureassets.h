#pragma once

#include <QImage>
#include <QStringView>

namespace tessaron {

// The pictures of this folder as the program ships them, decoded when it was built: the 40
// designs 00.png … 39.png and back.png, each beside one twice as large (00@2x.png … back@2x.png),
// and the window icon, icon.png (32 pixels) and icon-64.png. The image is read-only and shares
// the program's own memory: nothing is decoded or copied, and QPixmap::fromImage() keeps it so.
// A name ending in @2x gives a device pixel ratio of 2, as Qt gives such a file. Returns a null
// image for a name that is none of them.
QImage pictureAsset(QStringView fileName);

} // namespace tessaron
