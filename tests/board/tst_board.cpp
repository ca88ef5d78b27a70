// The board driven by real mouse events through the platform layer, as a user's mouse would. The
// board and its drag stand on a plain window of the program window's size, with nothing else on it
// but the undo stack the board's changes go to.
#include "board/board.h"
#include "widgets/commandbutton.h"
#include "widgets/frame.h"
#include "widgets/hand.h"
#include "widgets/manualdrag.h"
#include "widgets/picturecontrol.h"

#include "realmouse.h"

#include <QUndoStack>
#include <QtTest>

#include <algorithm>

using namespace tessaron;

namespace {

// Lets a Faces list read as a design number per panel, with Back for a panel that is face down.
constexpr int Back = Board::FaceDown;
using Faces = QList<int>; // a design per panel, or Back

// Where a drag ends: a panel, or a named place that is no drop target.
enum Place { OnPanel, OnPaletteGap, OnButton, OnWindow, OutsideWindow };

// What the user does to the board, for the undo tests.
enum Action { PlaceDesign, CopyPanel, TurnOver, TurnAll };

} // namespace

// Each test starts on a fresh board, because init builds a new window, drag, undo stack, hand and
// board before every test function.
class BoardTest : public QObject
{
    Q_OBJECT

private slots:
    // The drag and the undo stack are made before the hand and the board because the board takes
    // references to all three, and the hand takes one to the drag. The window owns the drag, the
    // undo stack and the board as Qt children, while the hand is held apart in its own pointer.
    void init()
    {
        m_window = std::make_unique<QWidget>();
        // Every point the tests use outside the window is measured against this size. For example,
        // (-40, 700) lies left of x = 0 and below the 512-pixel height.
        m_window->resize(631, 512);
        m_drag = new ManualDrag(m_window.get());
        m_undo = new QUndoStack(m_window.get());
        m_hand = std::make_unique<Hand>(*m_drag);
        m_board = new Board(m_window.get(), *m_drag, *m_hand, *m_undo);
        // As the window does when it loads.
        m_board->startFaceDown();
        // The window must be shown and exposed before any event can reach it, because the events
        // go through the platform window rather than straight to the widgets.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Destroying the window deletes the board, the drag and the undo stack with it. Their raw
    // pointers are not used again until the next init sets them anew.
    void cleanup() { m_window.reset(); }

    void start_showsTwentyBacks()
    {
        // After startFaceDown, all twenty panels show the back and the palette's current design is
        // 0.
        QCOMPARE(faces(), Faces(Board::PanelCount, Back));
        QCOMPARE(board().currentDesign(), 0);
    }

    // The place column holds a Place value as an int. targetPanel is -1 whenever the drop is not
    // on a panel. currentDesign is the design expected afterwards: a palette press makes its
    // design current even when the drop lands nowhere, and a panel drag leaves it at 0.
    void drag_data()
    {
        QTest::addColumn<Faces>("before");
        QTest::addColumn<bool>("fromPalette");
        QTest::addColumn<int>("source"); // a design in the palette, or a panel
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("place");
        QTest::addColumn<int>("targetPanel");
        QTest::addColumn<Faces>("after");
        QTest::addColumn<int>("currentDesign");

        const Faces backs(Board::PanelCount, Back);
        // Returns a copy of faces with each listed panel set to its design, so each row states
        // only the panels that differ from all backs.
        auto with = [](Faces faces, QList<QPair<int, int>> panels) {
            for (const auto &[panel, design] : panels)
                faces[panel] = design;
            return faces;
        };

        QTest::newRow("palette to panel") << backs << true << 12 << Qt::LeftButton << int(OnPanel)
                                          << 3 << with(backs, {{3, 12}}) << 12;
        QTest::newRow("palette to a face-up panel replaces it")
            << with(backs, {{3, 9}}) << true << 30 << Qt::LeftButton << int(OnPanel) << 3
            << with(backs, {{3, 30}}) << 30;
        QTest::newRow("palette to last panel") << backs << true << 8 << Qt::LeftButton
                                               << int(OnPanel) << 19 << with(backs, {{19, 8}}) << 8;
        QTest::newRow("right button on palette drags too")
            << backs << true << 37 << Qt::RightButton << int(OnPanel) << 10
            << with(backs, {{10, 37}}) << 37;
        QTest::newRow("middle button on palette drags too")
            << backs << true << 5 << Qt::MiddleButton << int(OnPanel) << 0 << with(backs, {{0, 5}})
            << 5;
        QTest::newRow("palette released on palette gap")
            << with(backs, {{1, 4}}) << true << 21 << Qt::LeftButton << int(OnPaletteGap) << -1
            << with(backs, {{1, 4}}) << 21;
        QTest::newRow("palette released on the button")
            << backs << true << 21 << Qt::LeftButton << int(OnButton) << -1 << backs << 21;
        QTest::newRow("palette released on the bare window")
            << backs << true << 39 << Qt::LeftButton << int(OnWindow) << -1 << backs << 39;
        QTest::newRow("palette released outside the window")
            << backs << true << 14 << Qt::LeftButton << int(OutsideWindow) << -1 << backs << 14;
        QTest::newRow("panel to panel copies")
            << with(backs, {{0, 12}}) << false << 0 << Qt::LeftButton << int(OnPanel) << 7
            << with(backs, {{0, 12}, {7, 12}}) << 0;
        QTest::newRow("panel to its neighbour")
            << with(backs, {{6, 33}}) << false << 6 << Qt::LeftButton << int(OnPanel) << 7
            << with(backs, {{6, 33}, {7, 33}}) << 0;
        QTest::newRow("middle button on panel drags")
            << with(backs, {{2, 19}}) << false << 2 << Qt::MiddleButton << int(OnPanel) << 17
            << with(backs, {{2, 19}, {17, 19}}) << 0;
        // Dragging face-down panel 9 copies the back, so panel 4 turns face down and the whole
        // board is backs.
        QTest::newRow("face-down panel onto face-up panel")
            << with(backs, {{4, 11}}) << false << 9 << Qt::LeftButton << int(OnPanel) << 4 << backs
            << 0;
        QTest::newRow("panel onto itself")
            << with(backs, {{12, 25}}) << false << 12 << Qt::LeftButton << int(OnPanel) << 12
            << with(backs, {{12, 25}}) << 0;
        QTest::newRow("panel released outside the window")
            << with(backs, {{5, 16}}) << false << 5 << Qt::LeftButton << int(OutsideWindow) << -1
            << with(backs, {{5, 16}}) << 0;
    }

    // A drag is checked in two ways: what the panels show (faces) and what the board records
    // (knownFaces). It also checks that the source control stayed where it was and visible, and
    // that the drag has ended.
    void drag()
    {
        QFETCH(Faces, before);
        QFETCH(bool, fromPalette);
        QFETCH(int, source);
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, place);
        QFETCH(int, targetPanel);
        QFETCH(Faces, after);
        QFETCH(int, currentDesign);

        setFaces(before);
        // The cast gives both branches of the conditional the common type QWidget *, because a
        // palette image and a panel are different classes.
        QWidget *sourceControl = fromPalette ? static_cast<QWidget *>(board().paletteImage(source))
                                             : board().panel(source);
        // Recorded before the drag so the test can prove the drag moved only an outline and never
        // the source control.
        const QRect sourceGeometry = sourceControl->geometry();

        QPoint target;
        switch (place) {
        case OnPanel:
            target = centreOf(board().panel(targetPanel));
            break;
        case OnPaletteGap:
            // The offset from the frame's centre is in window coordinates. The row relies on the
            // layout putting a gap between palette images at this point.
            target = centreOf(board().boardFrame()) + QPoint(90, -200);
            break;
        case OnButton:
            target = centreOf(board().turnOverButton());
            break;
        case OnWindow:
            // (3, 3) is near the window's top-left corner, on the bare window beside the board.
            target = QPoint(3, 3);
            break;
        case OutsideWindow:
            // This point is left of and below the 631 x 512 window, so the release happens off it.
            target = QPoint(-40, 700);
            break;
        }

        dragAndDrop(centreOf(sourceControl), target, button);

        QCOMPARE(faces(), after);
        QCOMPARE(knownFaces(), after);
        QCOMPARE(int(board().currentDesign()), currentDesign);
        QCOMPARE(sourceControl->geometry(), sourceGeometry);
        QVERIFY(sourceControl->isVisible());
        QVERIFY(!m_drag->isDragging());
    }

    // When otherReleasedFirst is false, the other button stays held until after the drop and is
    // released at the target.
    void otherButtonDuringDrag_isIgnored_data()
    {
        QTest::addColumn<bool>("fromPalette");
        QTest::addColumn<int>("source");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::MouseButton>("other");
        QTest::addColumn<bool>("otherReleasedFirst");

        QTest::newRow("right click on the way of a panel")
            << false << 0 << Qt::LeftButton << Qt::RightButton << true;
        QTest::newRow("middle click on the way of a panel")
            << false << 0 << Qt::LeftButton << Qt::MiddleButton << true;
        QTest::newRow("right held past the drop of a panel")
            << false << 0 << Qt::LeftButton << Qt::RightButton << false;
        QTest::newRow("right click on the way of a design")
            << true << 12 << Qt::LeftButton << Qt::RightButton << true;
        QTest::newRow("left click on the way of a design dragged with the right button")
            << true << 12 << Qt::RightButton << Qt::LeftButton << true;
    }

    // In every row the drag goes from panel 0 or palette design 12, through panel 6, to panel 18.
    // In every row panel 18 ends up showing design 12.
    void otherButtonDuringDrag_isIgnored()
    {
        QFETCH(bool, fromPalette);
        QFETCH(int, source);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::MouseButton, other);
        QFETCH(bool, otherReleasedFirst);

        Faces before(Board::PanelCount, Back);
        before[0] = 12;
        setFaces(before);
        // The stack is cleared so that only the drag's own step is counted at the end.
        m_undo->clear();
        QWidget *sourceControl = fromPalette ? static_cast<QWidget *>(board().paletteImage(source))
                                             : board().panel(source);
        // On the way the pointer passes over panel 6, where the other button is pressed.
        const QPoint from = centreOf(sourceControl);
        const QPoint via = centreOf(board().panel(6));
        const QPoint to = centreOf(board().panel(18));
        // Events go to the QWindow through the platform layer, as real mouse events would.
        QWindow *window = m_window->windowHandle();
        QTest::mousePress(window, button, {}, from);
        QTest::mouseMove(window, via);
        QTest::mousePress(window, other, {}, via);
        if (otherReleasedFirst)
            QTest::mouseRelease(window, other, {}, via);
        QTest::mouseMove(window, to);
        QTest::mouseRelease(window, button, {}, to);
        if (!otherReleasedFirst)
            QTest::mouseRelease(window, other, {}, to);

        Faces after = before;
        after[18] = 12;
        QCOMPARE(faces(), after);
        QVERIFY(!m_drag->isDragging());
        // Only a palette press changes the current design. A panel drag leaves it at the 0 it had
        // from start.
        QCOMPARE(int(board().currentDesign()), fromPalette ? source : 0);
        // The extra button adds no step of its own: the drop is still exactly one undo step.
        QCOMPARE(m_undo->count(), 1);
    }

    void undoAndRedo_restoreTheFaces_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<Faces>("before");
        QTest::addColumn<Faces>("after");

        // two is the board every row starts from or builds on: panel 3 shows 9 and panel 4 shows
        // 30.
        const Faces backs(Board::PanelCount, Back);
        Faces two = backs;
        two[3] = 9;
        two[4] = 30;
        auto with = [](Faces faces, int panel, int design) {
            faces[panel] = design;
            return faces;
        };
        QTest::newRow("placing a design") << int(PlaceDesign) << two << with(two, 7, 21);
        // Starting from design 5 on panel 7 shows that undo brings back the replaced design, not a
        // back.
        QTest::newRow("placing over a design")
            << int(PlaceDesign) << with(two, 7, 5) << with(two, 7, 21);
        QTest::newRow("copying a panel") << int(CopyPanel) << two << with(two, 7, 9);
        // A right click on panel 3 turns it face down and leaves panel 4 as it was.
        QTest::newRow("turning a panel over") << int(TurnOver) << two << with(two, 3, Back);
        QTest::newRow("turning all over") << int(TurnAll) << two << backs;
    }

    // Each action must make exactly one step. Undo must restore both the shown and the recorded
    // faces of before, and redo must restore both for after.
    void undoAndRedo_restoreTheFaces()
    {
        QFETCH(int, action);
        QFETCH(Faces, before);
        QFETCH(Faces, after);

        setFaces(before);
        m_undo->clear();
        switch (action) {
        case PlaceDesign:
            dragAndDrop(centreOf(board().paletteImage(21)), centreOf(board().panel(7)),
                        Qt::LeftButton);
            break;
        case CopyPanel:
            dragAndDrop(centreOf(board().panel(3)), centreOf(board().panel(7)), Qt::LeftButton);
            break;
        case TurnOver:
            realmouse::click(m_window.get(), centreOf(board().panel(3)), Qt::RightButton);
            break;
        case TurnAll:
            realmouse::click(m_window.get(), centreOf(board().turnOverButton()));
            break;
        }
        QCOMPARE(faces(), after);
        QCOMPARE(m_undo->count(), 1);
        m_undo->undo();
        QCOMPARE(faces(), before);
        QCOMPARE(knownFaces(), before);
        m_undo->redo();
        QCOMPARE(faces(), after);
        QCOMPARE(knownFaces(), after);
    }

    void changeOfNothing_isNoStep_data()
    {
        QTest::addColumn<int>("action");
        QTest::newRow("a face-down panel turned over") << int(TurnOver);
        QTest::newRow("a panel dropped on itself") << int(CopyPanel);
        QTest::newRow("all turned over when all are") << int(TurnAll);
        QTest::newRow("a design dropped outside the board") << int(PlaceDesign);
    }

    // Each action here leaves the faces as they were, and none of them may push a step onto the
    // stack.
    void changeOfNothing_isNoStep()
    {
        QFETCH(int, action);
        Faces before(Board::PanelCount, Back);
        // Panel 2 is face up so that dropping it on itself copies a real design. For TurnAll it is
        // set back to face down, so every panel is already face down.
        before[2] = 17;
        if (action == TurnAll)
            before[2] = Back;
        setFaces(before);
        m_undo->clear();
        switch (action) {
        case TurnOver:
            // Panel 3 is face down in before, so turning it over changes nothing.
            realmouse::click(m_window.get(), centreOf(board().panel(3)), Qt::RightButton);
            break;
        case CopyPanel:
            dragAndDrop(centreOf(board().panel(2)), centreOf(board().panel(2)), Qt::LeftButton);
            break;
        case TurnAll:
            realmouse::click(m_window.get(), centreOf(board().turnOverButton()));
            break;
        case PlaceDesign:
            // The design is released outside the window, which places nothing on the board.
            dragAndDrop(centreOf(board().paletteImage(21)), QPoint(-40, 700), Qt::LeftButton);
            break;
        }
        QCOMPARE(faces(), before);
        QCOMPARE(m_undo->count(), 0);
    }

    // designShownBy reports the design of a panel even when it got that design from another panel
    // (11 from 2). It reports FaceDown for a back and a palette image's own design for a palette
    // image.
    void copiedPanel_knowsItsDesign()
    {
        dragAndDrop(centreOf(board().paletteImage(33)), centreOf(board().panel(2)), Qt::LeftButton);
        dragAndDrop(centreOf(board().paletteImage(8)), centreOf(board().panel(4)), Qt::LeftButton);
        dragAndDrop(centreOf(board().panel(2)), centreOf(board().panel(11)), Qt::LeftButton);
        QCOMPARE(board().designShownBy(board().panel(11)), 33);
        QCOMPARE(board().designShownBy(board().panel(4)), 8);
        QCOMPARE(board().designShownBy(board().panel(0)), Board::FaceDown);
        QCOMPARE(board().designShownBy(board().paletteImage(5)), 5);
        // The design last pressed in the palette is another.
        QCOMPARE(int(board().currentDesign()), 8);
    }

    // Equal cache keys mean panel 9 holds the palette's own picture data, passed on through panel
    // 8, and not a copy of it.
    void drop_sharesThePictureItself()
    {
        dragAndDrop(centreOf(board().paletteImage(26)), centreOf(board().panel(8)), Qt::LeftButton);
        dragAndDrop(centreOf(board().panel(8)), centreOf(board().panel(9)), Qt::LeftButton);
        QCOMPARE(board().panel(9)->picture().cacheKey(),
                 board().paletteImage(26)->picture().cacheKey());
    }

    // A press alone starts the drag, and the outline then moves by exactly the pointer's offset:
    // 200 left and 40 up here.
    void outline_followsPointerWhileButtonHeld()
    {
        QWindow *window = m_window->windowHandle();
        const QPoint start = centreOf(board().paletteImage(12));
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QVERIFY(m_drag->isDragging());
        // The palette image's geometry is relative to the board frame. Adding the frame's position
        // puts it in the coordinates the outline uses.
        QCOMPARE(m_drag->outlineGeometry(),
                 board().paletteImage(12)->geometry().translated(board().boardFrame()->pos()));
        QTest::mouseMove(window, start - QPoint(200, 40));
        QCOMPARE(
            m_drag->outlineGeometry().center(),
            board().paletteImage(12)->geometry().translated(board().boardFrame()->pos()).center()
                - QPoint(200, 40));
        QTest::mouseRelease(window, Qt::LeftButton, {}, start - QPoint(200, 40));
        QVERIFY(!m_drag->isDragging());
    }

    // A right press turns panel 0 face down at once and starts no drag. So the release over panel
    // 1 copies nothing, and panel 1 keeps design 16.
    void rightClickOnPanel_turnsItDownAndStartsNoDrag()
    {
        setFaces(Faces {15,   16,   Back, Back, Back, Back, Back, Back, Back, Back,
                        Back, Back, Back, Back, Back, Back, Back, Back, Back, Back});
        QWindow *window = m_window->windowHandle();
        QTest::mousePress(window, Qt::RightButton, {}, centreOf(board().panel(0)));
        QCOMPARE(faces().at(0), Back);
        QVERIFY(!m_drag->isDragging());
        QTest::mouseMove(window, centreOf(board().panel(1)));
        QTest::mouseRelease(window, Qt::RightButton, {}, centreOf(board().panel(1)));
        QCOMPARE(faces().at(1), 16);
    }

    void turnAll_equalsStartBoard()
    {
        dragAndDrop(centreOf(board().paletteImage(9)), centreOf(board().panel(0)), Qt::LeftButton);
        dragAndDrop(centreOf(board().paletteImage(9)), centreOf(board().panel(19)), Qt::LeftButton);
        dragAndDrop(centreOf(board().panel(0)), centreOf(board().panel(11)), Qt::LeftButton);
        // Three panels show 9: panels 0 and 19 from the palette, and panel 11 copied from panel 0.
        QCOMPARE(faces().count(9), 3);
        realmouse::click(m_window.get(), centreOf(board().turnOverButton()));
        QCOMPARE(faces(), Faces(Board::PanelCount, Back));
        // After turning all over, each panel holds the board's one back picture itself.
        for (int panel = 0; panel < Board::PanelCount; ++panel)
            QCOMPARE(board().panel(panel)->picture().cacheKey(), board().backPicture().cacheKey());
    }

    // Drops onto palette images, whether from a panel or from another palette image, must leave
    // every palette picture unchanged.
    void palette_neverChanges()
    {
        QList<qint64> before;
        for (int design = 0; design < Board::DesignCount; ++design)
            before << board().paletteImage(design)->picture().cacheKey();
        dragAndDrop(centreOf(board().panel(0)), centreOf(board().paletteImage(3)), Qt::LeftButton);
        dragAndDrop(centreOf(board().paletteImage(3)), centreOf(board().paletteImage(4)),
                    Qt::LeftButton);
        for (int design = 0; design < Board::DesignCount; ++design)
            QCOMPARE(board().paletteImage(design)->picture().cacheKey(), before.at(design));
    }

private:
    Board &board() const { return *m_board; }

    // Gives the control's centre in window coordinates, the coordinates the mouse events use.
    QPoint centreOf(QWidget *control) const { return realmouse::centreOf(m_window.get(), control); }

    void dragAndDrop(QPoint from, QPoint to, Qt::MouseButton button)
    {
        realmouse::dragAndDrop(m_window.get(), from, to, button);
    }

    // Recovers the design from the picture a panel shows, by cache key. The back is checked first,
    // then every palette design. This only works because panels share those pictures; a separately
    // loaded image of the same design would have another key.
    int designOnPanel(int panel) const
    {
        const qint64 key = board().panel(panel)->picture().cacheKey();
        if (key == board().backPicture().cacheKey())
            return Back;
        for (int design = 0; design < Board::DesignCount; ++design) {
            if (board().paletteImage(design)->picture().cacheKey() == key)
                return design;
        }
        return -2; // a picture from nowhere
    }

    // Lists the shown design of each panel in panel order, from 0 to PanelCount - 1.
    Faces faces() const
    {
        Faces result;
        for (int panel = 0; panel < Board::PanelCount; ++panel)
            result << designOnPanel(panel);
        return result;
    }

    // What the board holds of each panel, beside what it shows.
    Faces knownFaces() const
    {
        // The board's faces come as Board::Faces. They are copied into a Faces list so they
        // compare directly with the test's rows.
        const Board::Faces faces = board().faces();
        return Faces(faces.begin(), faces.end());
    }

    // Callers pass exactly Board::PanelCount entries, one per panel, since std::copy writes every
    // element of wanted into the board's fixed set of faces.
    void setFaces(const Faces &wanted)
    {
        Board::Faces faces;
        std::copy(wanted.begin(), wanted.end(), faces.begin());
        board().setFaces(faces);
    }

    // Owns the window, and so through Qt parenting the undo stack, the drag and the board that the
    // raw pointers below point to.
    std::unique_ptr<QWidget> m_window;
    // Held outside the window. The next init replaces it after the previous window has been
    // destroyed in cleanup.
    std::unique_ptr<Hand> m_hand;
    QUndoStack *m_undo = nullptr;
    ManualDrag *m_drag = nullptr;
    Board *m_board = nullptr;
};

// Creates the application the tests need for widgets and runs each private slot in turn, with init
// before and cleanup after every test function.
QTEST_MAIN(BoardTest)
#include "tst_board.moc"
