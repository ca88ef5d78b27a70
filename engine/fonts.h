#pragma once

#include <QFont>
#include <QString>

namespace tessaron {

// The window's fonts are specified for a Japanese Windows desktop. Elsewhere "ＭＳ ゴシック" falls
// back to the metric-compatible IPAGothic and the interface font to IPAPGothic; without the
// substitution fontconfig would pick a Latin font and draw the Japanese text with fallback glyphs.
void installFontSubstitutes();

// The window's fonts are given in points at 96 dots per inch and sized in pixels, so that the text
// keeps its place in the pixel layout whatever the screen's resolution (11.25 pt is 15 px).
// "ＭＳ ゴシック" in the given size, bold: the font of the frames and the labels.
QFont gothicBoldFont(qreal points);
// The system's default interface font, for the buttons, the list and the text box.
QFont interfaceFont();

} // namespace tessaron
