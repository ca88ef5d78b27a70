#pragma once

#include <QColor>

namespace tessaron {

// The window's green, shared by the window, its frames and the controls that sit on it.
inline const QColor FormGreen {0, 128, 0};

} // namespace tessaron
