#pragma once

#include <QByteArrayView>

#include <vector>

namespace tessaron {

// A text to write made of pieces of bytes that lie elsewhere, one after the other: a file's text
// made of views of the bytes that hold it, so that it needs no copy of them. Whoever makes the
// pieces keeps their bytes for as long as the pieces are used.
using TextPieces = std::vector<QByteArrayView>;

} // namespace tessaron
