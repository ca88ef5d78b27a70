#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace tessaron {

// The window's fonts are specified for a Japanese Windows desktop: "ＭＳ ゴシック" and the
// interface font "MS UI Gothic". They are used where they are installed; where they are not, the
// metric-compatible IPAGothic and IPAPGothic stand in, asked for by their own names, and the
// Windows names are the last fallback. Asked for a Windows name that is not installed, Qt would
// have fontconfig pick a Latin font and draw the Japanese text with fallback glyphs; a
// substitution, or a second family in the same font, would make Qt sort every installed font for
// a fallback list of each font and size, a few milliseconds at start.
//
// The fonts are given in points at 96 dots per inch and sized in pixels, so that the text keeps
// its place in the pixel layout whatever the screen's resolution (11.25 pt is 15 px).
// "ＭＳ ゴシック" in the given size, bold: the font of the frames and the labels.
QFont gothicBoldFont(qreal points);
// The system's default interface font, for the buttons, the list and the text box.
QFont interfaceFont();

// The family to ask for, of those installed (as the font database lists them, "IPAGothic" or
// "IPAGothic [IPA]"): the first of windowsNames installed, else standIn where it is, else the
// first of windowsNames.
//     {"IPAGothic", "DejaVu Sans"}, {"ＭＳ ゴシック", "MS Gothic"}, "IPAGothic" -> "IPAGothic"
//     {"IPAGothic", "MS Gothic"}, …                                         -> "MS Gothic"
QString familyToAskFor(const QStringList &installed, const QStringList &windowsNames,
                       const QString &standIn);

} // namespace tessaron
