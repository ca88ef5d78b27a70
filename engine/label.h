#pragma once

#include <QLabel>

namespace tessaron {

// A label that reports mouse clicks and can draw a flat one-pixel border.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(const QString &caption, QWidget *parent = nullptr);

    void setFlatBorder(bool on);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_flatBorder = false;
};

} // namespace tessaron
