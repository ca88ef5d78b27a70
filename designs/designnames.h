#pragma once

#include <QString>

namespace tessaron {

// What screen readers call the pictures, in Japanese as the window speaks: each design by what it
// shows (design 12: 剣), and the back of a panel.
QString designName(int design);
QString backName();

} // namespace tessaron
