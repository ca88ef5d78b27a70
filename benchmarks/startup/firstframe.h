#pragma once

class QWidget;

namespace tessaron {

// For the start-up benchmark: ends the event loop once the first frame of window has been painted
// and handed to the display, and prints that moment on standard output as CLOCK_MONOTONIC
// nanoseconds, a clock that the benchmark's own process shares. Call it before the window is shown.
// (A zero timer started right after show() would quit before anything is painted.)
void quitAfterFirstFrame(QWidget &window);

} // namespace tessaron
