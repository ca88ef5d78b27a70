#pragma once

#include <QByteArrayView>

#include <optional>

namespace tessaron {

// A number in the program's own files (the kept board, the log of gains), written the one way
// QByteArray::number() writes one: digits alone, no sign, no leading zero but for 0 itself, and at
// most maxDigits of them ("07", "+7", " 7" and "" are none).
std::optional<int> plainNumber(QByteArrayView word, int maxDigits);

} // namespace tessaron
