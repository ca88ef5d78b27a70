#pragma once

class QString;
class QWidget;

namespace tessaron {

// How screen readers see the toolkit's own controls, which Qt would show as unnamed fillers: a
// picture control is an image, a frame a group named by its caption, the spinner a spin button
// with its value and range, the notice label a notification, and a plain widget that is a window
// a window. Each of these controls calls this when it is made; the first call hands Qt the
// interfaces, later calls do nothing.
void installAccessibleControls();

// Gives a control the name screen readers call it by. Qt tells them of every name it is given, the
// same as before or not; this tells them of a new name only, so that a change of one panel among
// twenty is heard once, not twenty times.
void renameAccessible(QWidget *control, const QString &name);

} // namespace tessaron
