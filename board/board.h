#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <array>
#include <optional>

class QPushButton;
class QWidget;

namespace tessaron {

class Frame;
class ManualDrag;
class PictureBox;
class PictureControl;
class StretchedImage;

// The board of 20 panels, the palette of 40 designs and the back picture, placed on the window it
// is given. A panel's face is the picture it shows and nothing else; CurrentDesign is the design
// last pressed in the palette, which the prize list editor reads.
//
// The pictures come at the size for the window's screen when the board is made. Screen readers hear
// a palette picture by its design's name, with "絵柄 12" as its description, and a panel by its
// number, counted from 1 row by row, and what it shows: "パネル 7: 剣", "パネル 8: 裏".
class Board : public QObject
{
    Q_OBJECT
public:
    static constexpr int PanelCount = 20;
    static constexpr int PanelColumns = 5;
    static constexpr int DesignCount = 40;

    Board(QWidget *form, ManualDrag &drag);

    PictureBox *Pict(int index) const { return m_pict.at(index); }
    StretchedImage *Card(int index) const { return m_card.at(index); }
    PictureBox *Picture1() const { return m_picture1; }
    QPushButton *Command1() const { return m_command1; }
    Frame *Frame1() const { return m_frame1; }

    quint8 CurrentDesign() const { return m_currentDesign; }
    QPixmap backPicture() const;

    // What a screen reader calls a picture of the board: its design's name, 裏 for the back, and 空
    // for no picture.
    QString pictureName(const QPixmap &picture) const;

    // Shows the pictures at the size for a screen of this device pixel ratio, when the window has
    // moved to a screen of another scale. Every control that shows one of the board's pictures, on
    // the board or elsewhere in the window, then shows the same picture at the new size.
    void showPicturesFor(qreal devicePixelRatio);

    void TurnAllOver();
    void Command1_Click();
    void Card_MouseDown(int index, Qt::MouseButton button, QPoint position);
    void Pict_MouseDown(int index, Qt::MouseButton button, QPoint position);
    void Pict_DragDrop(int index, PictureControl *source);

private:
    static constexpr int BackFace = -1;

    void createPanels(QWidget *form);
    void createPalette(QWidget *form);
    void loadPictures(qreal devicePixelRatio);
    void namePanel(int index);
    // The design a picture shows, or BackFace, by identity; none for any other picture.
    std::optional<int> faceOf(const QPixmap &picture) const;

    QWidget *m_form;
    ManualDrag &m_drag;
    std::array<PictureBox *, PanelCount> m_pict {};
    std::array<StretchedImage *, DesignCount> m_card {};
    PictureBox *m_picture1 = nullptr;
    QPushButton *m_command1 = nullptr;
    Frame *m_frame1 = nullptr;
    quint8 m_currentDesign = 0;
    bool m_doubleSize = false;
};

} // namespace tessaron
