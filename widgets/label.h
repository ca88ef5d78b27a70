#pragma once

#include <QLabel>

namespace tessaron {

// A label that reports mouse clicks and can draw a flat one-pixel border. It can carry the focus
// mark of another control (focusmark.h), its text on the colour of a selection: the spinner whose
// value it shows, whose own arrows are too small to carry a mark.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(const QString &caption, QWidget *parent = nullptr);

    void setFlatBorder(bool on);
    void setFocusMarkOf(const QWidget *control);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_flatBorder = false;
    const QWidget *m_focusMarkOf = nullptr;
};

// The label where the program's notes appear, one at a time. Screen readers find it as a
// notification whose name is its text, and read out each new text wherever the focus is.
class NoticeLabel : public Label
{
    Q_OBJECT
public:
    explicit NoticeLabel(const QString &caption, QWidget *parent = nullptr);

    // Shows the text and has screen readers announce it.
    void announce(const QString &text);
};

} // namespace tessaron
