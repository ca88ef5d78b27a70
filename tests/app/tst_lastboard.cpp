// The board of the last close comes back behind undo: every start turns the panels face down, and
// when the board kept at the last close shows any design, the first Ctrl+Z brings it back and
// Ctrl+Shift+Z turns it face down again. Keys go to the focused control, as the keyboard's do. The
// board is kept as the user changes it, at the close and at a stop signal; a kept board that cannot
// be read is set aside and offers nothing; a second copy refused by the lock touches no board.
#include "app/mainwindow.h"
#include "app/stopsignals.h"
#include "board/board.h"
#include "board/facestext.h"
#include "board/keptboard.h"
#include "widgets/commandbutton.h"
#include "widgets/picturecontrol.h"

#include "datafolder.h"
#include "filebytes.h"
#include "formmouse.h"
#include "startedform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <csignal>

using namespace tessaron;

namespace {

constexpr int Back = Board::FaceDown;
constexpr int NoPicture = -2;

// Design 0 on the first panel, design 12 (剣) on panels 7 and 14.
const Board::Faces Laid = {0,    Back, Back, Back, Back, Back, 12,   Back, Back, Back,
                           Back, Back, Back, 12,   Back, Back, Back, Back, Back, Back};

Board::Faces allFaceDown()
{
    Board::Faces faces;
    faces.fill(Back);
    return faces;
}

// The board kept for the prize file of a data folder.
KeptBoard keptBoardOf(const QString &prizeFile)
{
    return KeptBoard(QFileInfo(prizeFile).canonicalFilePath());
}

} // namespace

class LastBoardTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { m_form.reset(); }

    void closedBoard_comesBackWithFirstCtrlZ()
    {
        DataFolder folder;
        startForm(m_form, folder, Shown::Active);
        formmouse::dropDesign(*m_form, 0, board().panel(0));
        formmouse::dropDesign(*m_form, 12, board().panel(6));
        formmouse::dragOnto(*m_form, board().panel(6), board().panel(13));
        QCOMPARE(board().faces(), Laid);
        m_form->close();

        startForm(m_form, folder, Shown::Active);
        QCOMPARE(shownFaces(), allFaceDown());
        QCOMPARE(board().panel(6)->accessibleName(), QStringLiteral("パネル 7: 裏"));
        QVERIFY(!QApplication::activeModalWidget());

        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownFaces(), Laid);
        QCOMPARE(board().panel(0)->accessibleName(), QStringLiteral("パネル 1: 緑の丸"));
        QCOMPARE(board().panel(6)->accessibleName(), QStringLiteral("パネル 7: 剣"));
        QCOMPARE(board().panel(13)->accessibleName(), QStringLiteral("パネル 14: 剣"));
        QCOMPARE(board().panel(1)->accessibleName(), QStringLiteral("パネル 2: 裏"));
        // One step: there is nothing before it.
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownFaces(), Laid);

        press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(shownFaces(), allFaceDown());
        QCOMPARE(board().panel(6)->accessibleName(), QStringLiteral("パネル 7: 裏"));
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownFaces(), Laid);
    }

    void startWithNothingToBringBack_offersNoStep_data()
    {
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<bool>("setAside");
        QTest::newRow("no board kept") << QByteArray() << false;
        QTest::newRow("a board face down") << FacesText::write(allFaceDown()) << false;
        QTest::newRow("a damaged board") << FacesText::write(Laid).replace(" 12 ", " 12x ") << true;
        QTest::newRow("another version's board")
            << FacesText::write(Laid).replace("board 1", "board 2") << true;
    }

    void startWithNothingToBringBack_offersNoStep()
    {
        QFETCH(QByteArray, kept);
        QFETCH(bool, setAside);
        DataFolder folder;
        const KeptBoard keptBoard = keptBoardOf(folder.filePath());
        if (!kept.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(keptBoard.path()).path()));
            QVERIFY(writeBytes(keptBoard.path(), kept));
        }

        startForm(m_form, folder, Shown::Active);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownFaces(), allFaceDown());
        QCOMPARE(m_form->undoStack().count(), 0);
        QVERIFY(!QApplication::activeModalWidget());

        const QStringList names = boardNames(folder);
        if (setAside) {
            QCOMPARE(names.size(), 1);
            QVERIFY2(names.front().startsWith(QFileInfo(keptBoard.path()).fileName()
                                              + QStringLiteral(".unreadable-")),
                     qPrintable(names.front()));
            QCOMPARE(readBytes(QFileInfo(keptBoard.path()).dir().filePath(names.front())), kept);
        } else {
            QCOMPARE(readBytes(keptBoard.path()), kept);
        }
    }

    void runThatChangesNothing_leavesTheBoardKept()
    {
        DataFolder folder;
        const KeptBoard keptBoard = keptBoardOf(folder.filePath());
        QVERIFY(!keptBoard.write(Laid));
        for (int run = 0; run < 2; ++run) {
            startForm(m_form, folder, Shown::Active);
            m_form->close();
        }
        QCOMPARE(readBytes(keptBoard.path()), FacesText::write(Laid));

        startForm(m_form, folder, Shown::Active);
        press(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(shownFaces(), Laid);
    }

    void boardTurnedOverByTheUser_isKeptFaceDown()
    {
        DataFolder folder;
        QVERIFY(!keptBoardOf(folder.filePath()).write(Laid));
        startForm(m_form, folder, Shown::Active);
        press(Qt::Key_Z, Qt::ControlModifier);
        formmouse::click(*m_form, board().turnOverButton());
        QCOMPARE(shownFaces(), allFaceDown());
        m_form->close();

        startForm(m_form, folder, Shown::Active);
        QCOMPARE(m_form->undoStack().count(), 0);
    }

    void startOn_offersTheBoardOfThatPrizeFile_data()
    {
        QTest::addColumn<QString>("started");
        QTest::addColumn<bool>("offered");
        QTest::newRow("another prize file") << QStringLiteral("other/Data.ini") << false;
        QTest::newRow("a link to the prize file") << QStringLiteral("link/Data.ini") << true;
    }

    void startOn_offersTheBoardOfThatPrizeFile()
    {
        QFETCH(QString, started);
        QFETCH(bool, offered);
        DataFolder folder;
        QVERIFY(!keptBoardOf(folder.filePath()).write(Laid));
        QDir data(folder.path());
        QVERIFY(data.mkdir(QStringLiteral("other")) && data.mkdir(QStringLiteral("link")));
        QVERIFY(QFile::copy(folder.filePath(), data.filePath(QStringLiteral("other/Data.ini"))));
        QVERIFY(QFile::link(folder.filePath(), data.filePath(QStringLiteral("link/Data.ini"))));

        m_form = std::make_unique<MainWindow>(data.filePath(started));
        QVERIFY(!m_form->start());
        QCOMPARE(m_form->undoStack().count(), offered ? 1 : 0);
        m_form->undoStack().undo();
        QCOMPARE(shownFaces(), offered ? Laid : allFaceDown());
    }

    void secondCopy_touchesNoKeptBoard()
    {
        DataFolder folder;
        startForm(m_form, folder);
        // Damaged, so that reading it would set it aside.
        const KeptBoard keptBoard = keptBoardOf(folder.filePath());
        QVERIFY(QDir().mkpath(QFileInfo(keptBoard.path()).path()));
        QVERIFY(writeBytes(keptBoard.path(), "tessaron-board 1\n"));
        const QStringList before = boardNames(folder);

        MainWindow second(folder.filePath());
        QVERIFY(second.start());
        QCOMPARE(boardNames(folder), before);
        QCOMPARE(readBytes(keptBoard.path()), QByteArray("tessaron-board 1\n"));
    }

    void stopSignal_keepsTheBoard()
    {
        DataFolder folder;
        startForm(m_form, folder, Shown::Active);
        const StopSignals stopSignals([this] { m_form->closeUnattended(); });
        formmouse::dropDesign(*m_form, 0, board().panel(0));
        formmouse::dropDesign(*m_form, 12, board().panel(6));
        formmouse::dragOnto(*m_form, board().panel(6), board().panel(13));
        std::raise(SIGTERM);
        QTRY_VERIFY(!m_form->isVisible());
        QCOMPARE(readBytes(keptBoardOf(folder.filePath()).path()), FacesText::write(Laid));
    }

private:
    Board &board() const { return m_form->board(); }

    // The faces the panels show, told by the picture each draws: a palette picture's design, Back
    // for the back picture, and NoPicture for any other.
    Board::Faces shownFaces() const
    {
        Board::Faces faces;
        for (int panel = 0; panel < Board::PanelCount; ++panel) {
            const qint64 shown = board().panel(panel)->picture().cacheKey();
            faces[panel] = shown == board().backPicture().cacheKey() ? Back : NoPicture;
            for (int design = 0; design < Board::DesignCount; ++design) {
                if (shown == board().paletteImage(design)->picture().cacheKey())
                    faces[panel] = design;
            }
        }
        return faces;
    }

    // A key of the keyboard: to the focused control, as the window delivers it.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClick(focused, key, modifiers);
    }

    static QStringList boardNames(const DataFolder &folder)
    {
        return QDir(folder.statePath() + QStringLiteral("/tessaron"))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(LastBoardTest)
#include "tst_lastboard.moc"
