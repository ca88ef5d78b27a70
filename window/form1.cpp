#include "window/form1.h"

#include "assets/pictureassets.h"
#include "board/board.h"
#include "board/palettegrid.h"
#include "editor/prizeeditor.h"
#include "engine/commandbutton.h"
#include "engine/fonts.h"
#include "engine/formstyle.h"
#include "engine/frame.h"
#include "engine/hand.h"
#include "engine/label.h"
#include "engine/listbox.h"
#include "engine/manualdrag.h"
#include "engine/picturecontrol.h"
#include "engine/textbox.h"
#include "engine/twips.h"
#include "engine/undokeys.h"
#include "engine/updown.h"
#include "engine/windowplacement.h"
#include "overview/prizeoverview.h"
#include "prizes/sessionnotes.h"
#include "window/autosave.h"
#include "window/boardkeeper.h"
#include "window/helpmessages.h"
#include "window/keptboard.h"
#include "window/raiserequests.h"
#include "window/recordhistory.h"
#include "window/startchoice.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace tessaron {

Form1::Form1(const QString &prizeFilePath, QWidget *parent)
    : QWidget(parent)
    , m_prizeFile(prizeFilePath)
{
    setWindowTitle(QStringLiteral("Tessaron"));
    // The designed 32 x 32 icon, and beside it one of 64 pixels for a screen scaled by two.
    QIcon icon(QPixmap::fromImage(pictureAsset(u"icon.png")));
    icon.addPixmap(QPixmap::fromImage(pictureAsset(u"icon-64.png")));
    setWindowIcon(icon);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, FormGreen);
    setPalette(colours);
    setAutoFillBackground(true);
    // Controls stand at fixed places; resizing the window moves none of them, and it cannot be made
    // smaller than the designed client area, which would hide the palette and the prize data.
    resize(twipsToPixels(9465), twipsToPixels(7680));
    setMinimumSize(size());

    m_drag = new ManualDrag(this);
    m_hand = std::make_unique<Hand>(*m_drag);
    m_board = new Board(this, *m_drag, *m_hand, m_undoStack);
    createHelpFrame();
    connect(m_board, &Board::noticeWanted, this,
            [this](const QString &notice) { m_help->showNotice(notice); });

    m_frame2 = new PrizeEditor(*m_drag, *m_hand, *m_board, m_prizeTable, m_undoStack, this);
    connect(m_frame2, &PrizeEditor::helpTextWanted, this, [this](int text) { m_help->show(text); });
    connect(m_frame2, &PrizeEditor::noticeWanted, this,
            [this](const QString &notice) { m_help->showNotice(notice); });
    connect(m_frame2, &PrizeEditor::refusalWanted, this,
            [this](const QString &refusal) { m_help->showRefusal(refusal); });
    connect(m_frame2, &PrizeEditor::prizeAdded, this, [this] { m_help->withdrawRefusal(); });

    m_autoSave = new AutoSave(this);
    connect(m_frame2, &PrizeEditor::prizeTableChanged, m_autoSave, &AutoSave::changed);
    connect(m_autoSave, &AutoSave::saveDue, this, &Form1::saveAsYouGo);

    orderTabStops();
    createUndoKeys();
    createEmptyHandKey();
    createOverviewKey();
    createHistory();

    // A logout ends the program without closing its window, once the session manager has had the
    // programs save; a checkpoint asks the same and the session goes on.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &) { saveForSession(); }, Qt::DirectConnection);
}

// The designed order, then the palette: Tab passes over the palette's pictures but for its one
// tab stop, which Shift+Tab from the first panel reaches too. The focus starts on the first panel.
void Form1::orderTabStops()
{
    QList<QWidget *> order;
    for (int index = 0; index < Board::PanelCount; ++index)
        order << m_board->Pict(index);
    order << m_board->Command1() << m_frame2->Picture2() << m_frame2->List1()
          << m_frame2->Command2() << m_frame2->Text1() << m_frame2->UpDown1();
    for (int design : PaletteGrid::readingOrder())
        order << m_board->Card(design);
    for (int at = 1; at < order.size(); ++at)
        QWidget::setTabOrder(order.at(at - 1), order.at(at));
    m_board->Pict(0)->setFocus();
}

void Form1::createUndoKeys()
{
    // Window shortcuts: the name entry keeps these keys for its own typing while it has the focus.
    QAction *undo = m_undoStack.createUndoAction(this);
    undo->setShortcuts(undoKeys());
    addAction(undo);
    QAction *redo = m_undoStack.createRedoAction(this);
    redo->setShortcuts(redoKeys());
    addAction(redo);
}

void Form1::createEmptyHandKey()
{
    // Wherever the focus is: the hand is the whole window's.
    auto *emptyHand = new QAction(this);
    emptyHand->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(emptyHand, &QAction::triggered, m_board, &Board::emptyHand);
    addAction(emptyHand);
}

void Form1::createOverviewKey()
{
    auto *open = new QAction(QStringLiteral("景品一覧を開く"), this);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(open, &QAction::triggered, this, &Form1::openOverview);
    addAction(open);
    // The prize data frame's context menu. Its controls have none of their own and leave a
    // right click to the frame, all but the name entry, which keeps its edit menu.
    m_frame2->addAction(open);
    m_frame2->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void Form1::createHistory()
{
    m_history = new RecordHistory(m_prizeFile, m_prizeTable, *m_frame2, m_undoStack, this);
    addAction(m_history->openAction());
    m_frame2->addAction(m_history->openAction());
    connect(m_frame2, &PrizeEditor::prizeTableChanged, m_history, &RecordHistory::tableChanged);
    connect(m_history, &RecordHistory::noticeWanted, this, &Form1::showRecordsNote);
}

void Form1::openOverview()
{
    if (!m_overview) {
        m_overview = std::make_unique<PrizeOverview>(m_prizeTable);
        connect(m_frame2, &PrizeEditor::prizeTableChanged, m_overview.get(),
                &PrizeOverview::tableChanged);
        connect(m_overview.get(), &PrizeOverview::prizeChosen, this, &Form1::showChosenPrize);
        connect(m_overview.get(), &PrizeOverview::historyWanted, m_history, &RecordHistory::open);
    }
    // Beside this window, each time it opens, wherever this one stands by then; brought back
    // while open, it stays where the user has it.
    if (!m_overview->isVisible())
        moveBeside(m_overview.get(), this);
    m_overview->open();
}

// A prize chosen in the overview: the window comes to the front, and the prize data frame shows it
// as a drop of the design's palette image on the preview and a click on the entry do.
void Form1::showChosenPrize(int design, int slot)
{
    bringToFront();
    m_frame2->showEntry(design, slot);
    m_frame2->List1()->setFocus(Qt::OtherFocusReason);
}

// Restored if it was minimised.
void Form1::bringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

Form1::~Form1() = default;

void Form1::createHelpFrame()
{
    m_frame3 = new Frame(QStringLiteral("説明"), Frame::Look::ThreeD, this);
    m_frame3->setGeometry(twipsRect(360, 4920, 4695, 1095));

    m_label1 = new NoticeLabel(QStringLiteral("説明ウインドウ"), m_frame3);
    m_label1->setGeometry(twipsRect(240, 240, 4215, 735));
    m_label1->setFont(gothicBoldFont(12));
    QPalette colours = m_label1->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    m_label1->setPalette(colours);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setWordWrap(true);
    m_help = std::make_unique<HelpMessages>(m_label1);
    connect(m_label1, &Label::clicked, this, [this] { m_help->Label1_Click(); });
    // The keyboard's click on the help label, wherever the focus is: the label takes no focus.
    auto *nextHint = new QAction(this);
    nextHint->setShortcut(QKeySequence(Qt::Key_F1));
    connect(nextHint, &QAction::triggered, this, [this] { m_help->Label1_Click(); });
    addAction(nextHint);
}

std::optional<QString> Form1::start()
{
    auto failure = claimPrizeFile();
    if (!failure) {
        Form_Load();
        showCentred();
        failure = Form_Activate();
    }
    // A run that cannot go on leaves the file to the next one at once.
    if (failure)
        releasePrizeFile();
    return failure;
}

std::optional<QString> Form1::claimPrizeFile()
{
    if (const auto refusal = m_prizeFile.claim()) {
        m_otherCopyHasFile = refusal->kind() == PrizeFileError::Kind::InUse;
        return refusal->message();
    }
    m_raiseRequests = new RaiseRequests(m_prizeFile.target(), this);
    connect(m_raiseRequests, &RaiseRequests::raiseRequested, this, &Form1::bringToFront);
    if (const auto leftover = m_prizeFile.leftover()) {
        const bool takeBack = askToTakeBack(*leftover);
        // A stop signal closed the question unanswered: both files stay for the next start.
        if (m_closingUnattended)
            return QStringLiteral("止める合図を受けたため、開かずに終わります");
        if (!takeBack) {
            m_prizeFile.dropLeftover();
        } else if (const auto failure = m_prizeFile.takeBackLeftover()) {
            return failure->message();
        }
    }
    return std::nullopt;
}

bool Form1::askToTakeBack(const Leftover &leftover)
{
    const QString name = QFileInfo(m_prizeFile.path()).fileName();
    const QString question
        = QStringLiteral(
              "前に開いていた Tessaron が、景品データを保存しきらないうちに止まりました。"
              "そのとき保存しかけていたデータ（%1）が、%2 より新しいまま残っています。\n\n"
              "こちらを %2 にしますか？「いいえ」を選ぶと、今の %2 を開きます。"
              "選ばなかったほうも、%2 のそばに日時の付いた名前で残します。")
              .arg(QLocale().toString(leftover.modified, QStringLiteral("yyyy/MM/dd HH:mm:ss")),
                   name);
    // Also on the error output, as every message of the start: a terminal shows why it waits.
    qInfo("%s", qUtf8Printable(question));
    QMessageBox box(QMessageBox::Question, windowTitle(), question,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void Form1::bringOtherCopyToFront()
{
    if (m_otherCopyHasFile)
        RaiseRequests::ask(m_prizeFile.target());
}

void Form1::Form_Load()
{
    const KeptBoard keptBoard(m_prizeFile.target());
    const auto kept = keptBoard.read();
    if (!kept.setAside.isEmpty()) {
        qInfo("%s",
              qUtf8Printable(QStringLiteral("前回の盤面を読めないため、%1 に移しました")
                                 .arg(whereIs(kept.setAside))));
    }
    m_board->TurnAllOver(kept.faces);
    // After the turning: it is no change of the user's to keep.
    m_boardKeeper = new BoardKeeper(keptBoard, kept.faces, this);
    connect(m_board, &Board::facesChanged, m_boardKeeper, &BoardKeeper::changed);
}

void Form1::showCentred()
{
    // The client area is centred: the frame a window manager adds is not known before the window
    // is shown, and setting the client's geometry places the window the same way with or without
    // one.
    setGeometry(QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size(),
                                    screen()->availableGeometry()));
    show();
    // Moved to a screen of another scale, the window shows the pictures at the size for it.
    connect(windowHandle(), &QWindow::screenChanged, m_board,
            [this] { m_board->showPicturesFor(devicePixelRatioF()); });
}

std::optional<QString> Form1::Form_Activate()
{
    m_help->start();
    if (const auto failure = m_prizeFile.load(m_prizeTable)) {
        if (const auto refusal = offerWayIn(this, m_prizeFile, m_prizeTable, *failure)) {
            m_startRefusalTold = refusal->told;
            return refusal->message;
        }
    }
    if (const auto note = m_prizeFile.startNote())
        showRecordsNote(*note);
    m_history->startLooking();
    return std::nullopt;
}

PrizeFileSession::SaveOutcome Form1::saveTable()
{
    const auto outcome = m_prizeFile.save(m_prizeTable);
    for (const QString &note : outcome.notes)
        showRecordsNote(note);
    return outcome;
}

std::optional<QString> Form1::savePrizeFile()
{
    if (const auto failure = saveTable().failure)
        return failure->message();
    return std::nullopt;
}

// A failure is noted once, not at every try; the next change tries again.
void Form1::saveAsYouGo()
{
    const auto outcome = saveTable();
    if (outcome.failure) {
        qWarning("%s", qUtf8Printable(outcome.failure->message()));
        if (!m_saveAsYouGoFailed)
            showRecordsNote(saveFailedNote(outcome.cause));
    } else if (m_saveAsYouGoFailed) {
        showRecordsNote(savedAgainNote());
    }
    m_saveAsYouGoFailed = outcome.failure.has_value();
}

void Form1::showRecordsNote(const QString &note)
{
    m_help->showNotice(note);
    qInfo("%s", qUtf8Printable(note));
}

void Form1::closeUnattended()
{
    m_closingUnattended = true;
    close();
}

void Form1::saveForSession()
{
    if (m_boardKeeper)
        m_boardKeeper->keepNow();
    if (const auto failure = savePrizeFile())
        qWarning("%s", qUtf8Printable(*failure));
}

void Form1::closeEvent(QCloseEvent *event)
{
    // The overview and the history go with the window, before any question about saving.
    if (m_overview)
        m_overview->close();
    m_history->close();
    // The board first: a failed save of the prize file may hold the close in a question.
    if (m_boardKeeper)
        m_boardKeeper->keepNow();
    Form_QueryUnload();
    // The file is free for the next copy once the window is gone.
    releasePrizeFile();
    event->accept();
}

void Form1::releasePrizeFile()
{
    delete m_raiseRequests;
    m_raiseRequests = nullptr;
    m_prizeFile.release();
}

void Form1::Form_QueryUnload()
{
    m_autoSave->cancel();
    // A failed save leaves the old file as it was; the user may try again (after freeing space,
    // say) before the window closes without saving.
    auto failure = savePrizeFile();
    while (failure) {
        qWarning("%s", qUtf8Printable(*failure));
        if (m_closingUnattended)
            break;
        const auto answer = QMessageBox::critical(
            this, windowTitle(),
            *failure + QStringLiteral("\n\n今回の景品データは保存されていません。"),
            QMessageBox::Retry | QMessageBox::Close, QMessageBox::Retry);
        // A stop signal that closed the box leaves no one to answer, but there may be room by now:
        // one more try.
        if (answer != QMessageBox::Retry && !m_closingUnattended)
            break;
        failure = savePrizeFile();
    }
    m_saveFailed = failure.has_value();
}

} // namespace tessaron
