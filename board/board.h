#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <array>
#include <optional>

class QUndoStack;
class QWidget;

namespace tessaron {

class CommandButton;
class Frame;
class Hand;
class ManualDrag;
class PictureBox;
class PictureControl;
class StretchedImage;

// The board of 20 panels, the palette of 40 designs and the back picture, placed on the window it
// is given. Each panel shows a design or lies face down; its picture follows from that. Every
// change of the panels that the user makes is a step of the undo stack it is given. CurrentDesign
// is the design last pressed in the palette.
//
// The pictures come at the size for the window's screen when the board is made. Screen readers hear
// a palette picture by its design's name, with "絵柄 12" as its description, and a panel by its
// number, counted from 1 row by row, and what it shows: "パネル 7: 剣", "パネル 8: 裏".
//
// From the keyboard: the palette is one tab stop, its picture last focused (design 0 at first); the
// arrow keys, Home and End move among its pictures (palettegrid.h). Ctrl+C on a palette picture
// takes it into the hand given and picks its design, as a press does; on a panel it takes the
// picture the panel shows then (the palette's picture of its design, or the back picture), which
// stays in the hand when the panel changes later; the help label then says what the hand holds
// ("「剣」を持っています。Ctrl+V で置けます"). Ctrl+V on a panel drops what the hand holds there,
// and Delete turns it face down, as the right button does. emptyHand() lets go of what the hand
// holds and says so.
class Board : public QObject
{
    Q_OBJECT
public:
    static constexpr int PanelCount = 20;
    static constexpr int PanelColumns = 5;
    static constexpr int DesignCount = 40;
    // The face of a panel that shows the back picture.
    static constexpr int FaceDown = -1;

    // What each panel shows: a design, or FaceDown.
    using Faces = std::array<int, PanelCount>;

    Board(QWidget *form, ManualDrag &drag, Hand &hand, QUndoStack &undoStack);

    PictureBox *panel(int index) const { return m_panels.at(index); }
    StretchedImage *paletteImage(int index) const { return m_paletteImages.at(index); }
    PictureBox *backPictureBox() const { return m_backPictureBox; }
    CommandButton *turnOverButton() const { return m_turnOverButton; }
    Frame *boardFrame() const { return m_boardFrame; }

    quint8 currentDesign() const { return m_currentDesign; }
    QPixmap backPicture() const;

    Faces faces() const { return m_faces; }
    // Shows the faces at once, as an undo or a redo does; no step of the undo stack.
    void setFaces(const Faces &faces);
    // The design a palette image or a panel shows; FaceDown for a face-down panel and for
    // the back picture box.
    int designShownBy(const PictureControl *control) const;

    // What a screen reader calls a picture of the board: its design's name, 裏 for the back, and 空
    // for no picture.
    QString pictureName(const QPixmap &picture) const;

    // Shows the pictures at the size for a screen of this device pixel ratio, when the window has
    // moved to a screen of another scale. Every control that shows one of the board's pictures, on
    // the board or elsewhere in the window, then shows the same picture at the new size.
    void showPicturesFor(qreal devicePixelRatio);

    // Turns every panel face down, as the board starts; no step of the undo stack. Given the faces
    // the board showed when the last run closed, and they show any design, the turning is the
    // first step of the undo stack instead: undoing it brings them back.
    void startFaceDown(const std::optional<Faces> &lastRun = std::nullopt);
    void turnAllFaceDown();
    void paletteImagePressed(int index, Qt::MouseButton button, QPoint position);
    void paletteImageKeyPressed(int index, QKeyCombination key);
    void panelPressed(int index, Qt::MouseButton button, QPoint position);
    void panelKeyPressed(int index, QKeyCombination key);
    void dropOnPanel(int index, PictureControl *source);

    // Empties the hand, and says what it held; with nothing in the hand, does nothing.
    void emptyHand();

signals:
    // The help label is to show a note of the moment: what the hand holds.
    void noticeWanted(const QString &notice);
    // The panels show other faces than before: a change of the user's, its undo or its redo.
    void facesChanged(const Board::Faces &faces);

private:
    void createPanels(QWidget *form);
    void createPalette(QWidget *form);
    // Makes a palette picture the palette's one tab stop.
    void setPaletteTabStop(int design);
    void turnFaceDown(int index);
    // Ctrl+C: takes the control that owns a picture into the hand.
    void takeIntoHand(PictureControl *owner);
    // The control that owns the picture of a face: a palette picture, or the back picture box
    // for the back.
    PictureControl *ownerOf(int face) const;
    QPixmap pictureOf(int face) const;
    // The user's change of the panels: one step of the undo stack, unless nothing changes.
    void changeFaces(const Faces &faces);
    void loadPictures(qreal devicePixelRatio);
    void namePanel(int index);
    // The design a picture shows, or FaceDown for the back, by identity; none for any other
    // picture.
    std::optional<int> faceOf(const QPixmap &picture) const;

    QWidget *m_form;
    ManualDrag &m_drag;
    Hand &m_hand;
    QUndoStack &m_undoStack;
    std::array<PictureBox *, PanelCount> m_panels {};
    std::array<StretchedImage *, DesignCount> m_paletteImages {};
    Faces m_faces;
    PictureBox *m_backPictureBox = nullptr;
    CommandButton *m_turnOverButton = nullptr;
    Frame *m_boardFrame = nullptr;
    quint8 m_currentDesign = 0;
    int m_paletteTabStop = 0;
};

} // namespace tessaron
