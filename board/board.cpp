#include "board/board.h"

#include "board/boardnotes.h"
#include "board/palettegrid.h"
#include "designs/designnames.h"
#include "designs/pictures.h"
#include "widgets/accessibility.h"
#include "widgets/commandbutton.h"
#include "widgets/fonts.h"
#include "widgets/frame.h"
#include "widgets/hand.h"
#include "widgets/manualdrag.h"
#include "widgets/picturecontrol.h"
#include "widgets/programkeys.h"
#include "widgets/twips.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <algorithm>

namespace tessaron {

namespace {

// Panels stand on a 960-twip pitch but are 975 twips wide, one pixel more: neighbours overlap by a
// pixel, so their borders coincide and the board shows single grid lines.
constexpr int PanelLeft = 240;
constexpr int PanelTop = 360;
constexpr int PanelPitch = 960;
constexpr int PanelSize = 975;

constexpr int CardSize = 495;

// The key alone, on the main keys or the keypad.
bool isPlain(QKeyCombination key, Qt::Key plain)
{
    return key.key() == plain && !(key.keyboardModifiers() & ~Qt::KeypadModifier);
}

// The move in the palette that a key makes, if it makes one.
std::optional<PaletteGrid::Move> paletteMove(QKeyCombination key)
{
    using Move = PaletteGrid::Move;
    const std::pair<Qt::Key, Move> moves[] = {
        {Qt::Key_Right, Move::Next}, {Qt::Key_Left, Move::Previous}, {Qt::Key_Up, Move::Up},
        {Qt::Key_Down, Move::Down},  {Qt::Key_Home, Move::First},    {Qt::Key_End, Move::Last},
    };
    for (const auto &[plain, move] : moves) {
        if (isPlain(key, plain))
            return move;
    }
    return std::nullopt;
}

Board::Faces allFaceDown()
{
    Board::Faces faces;
    faces.fill(Board::FaceDown);
    return faces;
}

// One change of the panels the user made: a design placed, a face copied, a panel or all of them
// turned face down.
class FacesChange : public QUndoCommand
{
public:
    FacesChange(Board &board, const Board::Faces &before, const Board::Faces &after)
        : m_board(board)
        , m_before(before)
        , m_after(after)
    { }

    void undo() override { m_board.setFaces(m_before); }
    void redo() override { m_board.setFaces(m_after); }

private:
    Board &m_board;
    const Board::Faces m_before;
    const Board::Faces m_after;
};

} // namespace

Board::Board(QWidget *form, ManualDrag &drag, Hand &hand, QUndoStack &undoStack)
    : QObject(form)
    , m_form(form)
    , m_drag(drag)
    , m_hand(hand)
    , m_undoStack(undoStack)
    , m_faces(allFaceDown())
{
    createPanels(form);

    m_turnOverButton = new CommandButton(QStringLiteral("すべて裏返す"), form);
    m_turnOverButton->setFont(interfaceFont());
    m_turnOverButton->setGeometry(twipsRect(3720, 4440, 1335, 375));
    connect(m_turnOverButton, &CommandButton::clicked, this, &Board::turnAllFaceDown);

    // The back picture lives in a picture box that is never shown.
    m_backPictureBox = new PictureBox(form);
    m_backPictureBox->setGeometry(twipsRect(240, 4320, 1020, 1020));
    m_backPictureBox->setAccessibleName(backName());
    m_backPictureBox->hide();

    createPalette(form);
    // Before the window is shown, this is the ratio of the screen it will open on.
    loadPictures(form->devicePixelRatioF());
}

void Board::createPanels(QWidget *form)
{
    for (int index = 0; index < PanelCount; ++index) {
        auto *panel = new PictureBox(form);
        const int row = index / PanelColumns;
        const int column = index % PanelColumns;
        panel->setGeometry(twipsRect(PanelLeft + PanelPitch * column, PanelTop + PanelPitch * row,
                                     PanelSize, PanelSize));
        // Tab reaches a panel; a press does not take the focus from where the user types.
        panel->setFocusPolicy(Qt::TabFocus);
        connect(panel, &PictureControl::pictureChanged, this, [this, index] { namePanel(index); });
        connect(panel, &PictureControl::mouseDown, this,
                [this, index](Qt::MouseButton button, QPoint position) {
                    panelPressed(index, button, position);
                });
        connect(panel, &PictureControl::keyDown, this,
                [this, index](QKeyCombination key) { panelKeyPressed(index, key); });
        m_drag.addDropTarget(panel,
                             [this, index](PictureControl *source) { dropOnPanel(index, source); });
        m_panels[index] = panel;
    }
}

void Board::createPalette(QWidget *form)
{
    m_boardFrame = new Frame(QStringLiteral("絵柄"), Frame::Look::Flat, form);
    m_boardFrame->setGeometry(twipsRect(5280, 240, 3975, 7335));
    for (int row = 0; row < PaletteGrid::Rows; ++row) {
        for (int column = 0; column < PaletteGrid::Columns; ++column) {
            const auto design = PaletteGrid::designAt(row, column);
            if (!design)
                continue;
            auto *card = new StretchedImage(m_boardFrame);
            card->setGeometry(
                twipsRect(PaletteGrid::Lefts[column], PaletteGrid::Tops[row], CardSize, CardSize));
            card->setAccessibleName(designName(*design));
            card->setAccessibleDescription(QStringLiteral("絵柄 %1").arg(*design));
            // Only the tab stop is reached by Tab, and the arrow keys move the focus among the
            // pictures; a press never takes it, so that a design picked for the preview leaves
            // the focus in the name entry.
            card->setFocusPolicy(Qt::NoFocus);
            connect(card, &PictureControl::mouseDown, this,
                    [this, design = *design](Qt::MouseButton button, QPoint position) {
                        paletteImagePressed(design, button, position);
                    });
            connect(card, &PictureControl::keyDown, this,
                    [this, design = *design](QKeyCombination key) {
                        paletteImageKeyPressed(design, key);
                    });
            m_paletteImages[*design] = card;
        }
    }
    setPaletteTabStop(m_paletteTabStop);
}

void Board::setPaletteTabStop(int design)
{
    m_paletteImages.at(m_paletteTabStop)->setFocusPolicy(Qt::NoFocus);
    m_paletteTabStop = design;
    m_paletteImages.at(design)->setFocusPolicy(Qt::TabFocus);
}

void Board::loadPictures(qreal devicePixelRatio)
{
    for (int design = 0; design < DesignCount; ++design)
        m_paletteImages[design]->setPicture(loadDesignPicture(design, devicePixelRatio));
    m_backPictureBox->setPicture(loadBackPicture(devicePixelRatio));
}

void Board::showPicturesFor(qreal devicePixelRatio)
{
    if (usesDoubleSize(devicePixelRatio) == usesDoubleSize(backPicture().devicePixelRatio()))
        return;
    // The palette and the back picture own the board's pictures; every other control was handed
    // one of them and is handed the same one anew, after the palette, so that its face is still
    // known by identity.
    QList<std::pair<PictureControl *, int>> shown;
    for (PictureControl *control : m_form->findChildren<PictureControl *>()) {
        if (control == m_backPictureBox || control->parentWidget() == m_boardFrame)
            continue;
        if (const auto face = faceOf(control->picture()))
            shown.append({control, *face});
    }
    loadPictures(devicePixelRatio);
    for (const auto &[control, face] : shown)
        control->setPicture(pictureOf(face));
}

QPixmap Board::backPicture() const
{
    return m_backPictureBox->picture();
}

void Board::setFaces(const Faces &faces)
{
    const bool changed = faces != m_faces;
    m_faces = faces;
    for (int panel = 0; panel < PanelCount; ++panel)
        m_panels[panel]->setPicture(pictureOf(faces[panel]));
    if (changed)
        emit facesChanged(m_faces);
}

int Board::designShownBy(const PictureControl *control) const
{
    const auto card = std::find(m_paletteImages.begin(), m_paletteImages.end(), control);
    if (card != m_paletteImages.end())
        return int(card - m_paletteImages.begin());
    const auto panel = std::find(m_panels.begin(), m_panels.end(), control);
    return panel != m_panels.end() ? m_faces[panel - m_panels.begin()] : FaceDown;
}

void Board::changeFaces(const Faces &faces)
{
    if (faces != m_faces)
        m_undoStack.push(new FacesChange(*this, m_faces, faces));
}

std::optional<int> Board::faceOf(const QPixmap &picture) const
{
    if (picture.isNull())
        return std::nullopt;
    if (picture.cacheKey() == backPicture().cacheKey())
        return FaceDown;
    for (int design = 0; design < DesignCount; ++design) {
        if (picture.cacheKey() == m_paletteImages[design]->picture().cacheKey())
            return design;
    }
    return std::nullopt;
}

QString Board::pictureName(const QPixmap &picture) const
{
    const auto face = faceOf(picture);
    if (!face)
        return QStringLiteral("空");
    return *face == FaceDown ? backName() : designName(*face);
}

void Board::namePanel(int index)
{
    renameAccessible(m_panels.at(index),
                     QStringLiteral("パネル %1: %2")
                         .arg(index + 1)
                         .arg(pictureName(m_panels.at(index)->picture())));
}

void Board::startFaceDown(const std::optional<Faces> &lastRun)
{
    setFaces(allFaceDown());
    // Pushed onto the stack, the step turns the panels face down once more: nothing to see.
    if (lastRun && *lastRun != m_faces)
        m_undoStack.push(new FacesChange(*this, *lastRun, m_faces));
}

void Board::turnAllFaceDown()
{
    changeFaces(allFaceDown());
}

void Board::paletteImagePressed(int index, Qt::MouseButton button, QPoint position)
{
    // Every button picks the design and starts a drag.
    m_currentDesign = static_cast<quint8>(index);
    setPaletteTabStop(index);
    m_drag.begin(m_paletteImages.at(index), button, position);
}

void Board::paletteImageKeyPressed(int index, QKeyCombination key)
{
    if (Hand::isTakeKey(key)) {
        m_currentDesign = static_cast<quint8>(index);
        takeIntoHand(m_paletteImages.at(index));
        return;
    }
    const auto move = paletteMove(key);
    if (!move)
        return;
    const int design = PaletteGrid::moveFrom(index, *move);
    if (design == index)
        return;
    setPaletteTabStop(design);
    // With the reasons of Tab and Shift+Tab, as Qt's button groups move the focus by the arrow
    // keys: so the focus marks show from then on, as after Tab.
    const bool back = *move == PaletteGrid::Move::Previous || *move == PaletteGrid::Move::Up
        || *move == PaletteGrid::Move::First;
    m_paletteImages.at(design)->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

void Board::panelPressed(int index, Qt::MouseButton button, QPoint position)
{
    if (button == Qt::RightButton) {
        turnFaceDown(index);
        return;
    }
    m_drag.begin(m_panels.at(index), button, position);
}

void Board::panelKeyPressed(int index, QKeyCombination key)
{
    if (Hand::isTakeKey(key))
        takeIntoHand(ownerOf(m_faces.at(index)));
    else if (Hand::isPutKey(key))
        m_hand.putOn(m_panels.at(index));
    else if (isProgramKey(ProgramKey::TurnPanelFaceDown, key))
        turnFaceDown(index);
}

void Board::takeIntoHand(PictureControl *owner)
{
    m_hand.take(owner);
    emit noticeWanted(handHoldsNote(pictureName(owner->picture())));
}

void Board::emptyHand()
{
    if (const PictureControl *held = m_hand.letGo())
        emit noticeWanted(handEmptiedNote(pictureName(held->picture())));
}

void Board::turnFaceDown(int index)
{
    Faces faces = m_faces;
    faces.at(index) = FaceDown;
    changeFaces(faces);
}

PictureControl *Board::ownerOf(int face) const
{
    if (face == FaceDown)
        return m_backPictureBox;
    return m_paletteImages.at(face);
}

QPixmap Board::pictureOf(int face) const
{
    return ownerOf(face)->picture();
}

void Board::dropOnPanel(int index, PictureControl *source)
{
    Faces faces = m_faces;
    faces.at(index) = designShownBy(source);
    changeFaces(faces);
}

} // namespace tessaron
