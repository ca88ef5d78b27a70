#include "widgets/frame.h"

#include "widgets/accessibility.h"
#include "widgets/fonts.h"
#include "widgets/formstyle.h"

#include <QFontMetrics>
#include <QPainter>

namespace tessaron {

namespace {
constexpr int CaptionIndent = 7;
constexpr int CaptionPadding = 1;
} // namespace

Frame::Frame(const QString &caption, Look look, QWidget *parent)
    : QWidget(parent)
    , m_caption(caption)
    , m_look(look)
{
    installAccessibleControls();
    // Every frame of the window has the window's green, a white caption and the same font.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, FormGreen);
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    setFont(gothicBoldFont(11.25));
}

void Frame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The border runs through the middle of the caption's line, and the caption interrupts it.
    const int lineY = metrics.height() / 2;
    const QRect border(0, lineY, width() - 1, height() - lineY - 1);

    if (m_look == Look::Flat) {
        painter.setPen(Qt::black);
        painter.drawRect(border);
    } else {
        // The etched line of a three-dimensional frame: a shadow line with a light line below
        // and to the right of it.
        painter.setPen(QColor(128, 128, 128));
        painter.drawRect(border.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        painter.drawRect(border.adjusted(1, 1, 0, 0));
    }

    if (m_caption.isEmpty())
        return;
    const QRect captionRect(CaptionIndent, 0,
                            metrics.horizontalAdvance(m_caption) + 2 * CaptionPadding,
                            metrics.height());
    painter.fillRect(captionRect, palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(captionRect, Qt::AlignCenter, m_caption);
}

} // namespace tessaron
