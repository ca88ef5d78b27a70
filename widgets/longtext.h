#pragma once

#include <QString>

namespace tessaron {

// The start of a text for a control that shows it on one line and elides the rest ("…"): a few
// hundred characters, more than the widest screen shows on a line. Laying out a long text whole
// (a pasted paragraph of tens of thousands of characters) only to show its start would hold the
// window up at every paint.
//     a text of 300 characters       -> the same text
//     a text of 65,535 characters    -> its first 500 characters and "…"
QString startOf(const QString &text);

} // namespace tessaron
