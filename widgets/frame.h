#pragma once

#include <QString>
#include <QWidget>

namespace tessaron {

// A captioned frame that groups controls. Controls inside it are placed relative to its outer
// top-left corner, so the caption lies inside that space. All frames of the window share one style:
// the window's green, a white caption in "ＭＳ ゴシック" 11.25 point bold. Screen readers find it
// as a group named by its caption.
class Frame : public QWidget
{
    Q_OBJECT
public:
    enum class Look { Flat, ThreeD };

    explicit Frame(const QString &caption, Look look, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    Look look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    Look m_look;
};

} // namespace tessaron
