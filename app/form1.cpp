#include "app/form1.h"

#include "app/helpmessages.h"
#include "app/raiserequests.h"
#include "app/recordhistory.h"
#include "app/startchoice.h"
#include "assets/pictureassets.h"
#include "board/board.h"
#include "board/boardkeeper.h"
#include "board/keptboard.h"
#include "board/palettegrid.h"
#include "editor/prizeeditor.h"
#include "overview/prizeoverview.h"
#include "storage/keepernotes.h"
#include "storage/recordkeeper.h"
#include "widgets/commandbutton.h"
#include "widgets/fonts.h"
#include "widgets/formstyle.h"
#include "widgets/frame.h"
#include "widgets/hand.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/manualdrag.h"
#include "widgets/picturecontrol.h"
#include "widgets/textbox.h"
#include "widgets/twips.h"
#include "widgets/undokeys.h"
#include "widgets/updown.h"
#include "widgets/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace tessaron {

namespace {

// Room for the frame a window manager adds around the client area, title bar above, which is not
// known before the window is shown: more than window managers take, so that the title bar stays
// on the screen.
const QMargins FrameAllowance(8, 32, 8, 8);

} // namespace

Form1::Form1(const QString &prizeFilePath, QWidget *parent)
    : Form1(prizeFilePath, m_systemClock, parent)
{ }

Form1::Form1(const QString &prizeFilePath, Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_records(std::make_unique<RecordKeeper>(prizeFilePath, m_prizeTable, clock))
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
    // Controls stand at fixed places on the designed client area; resizing the window moves none
    // of them, and it cannot be made smaller than that area, which would hide the palette and the
    // prize data, but on a screen too small for it (a small one at a scale of two): there the
    // window fits the screen and the area scrolls.
    m_content = new QWidget;
    m_content->setFixedSize(twipsToPixels(9465), twipsToPixels(7680));
    m_scroller = new QScrollArea(this);
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroller->setWidget(m_content);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroller);
    resize(m_content->size());
    setMinimumSize(size());
    // The keyboard's focus is always in sight.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && m_content->isAncestorOf(now))
            m_scroller->ensureWidgetVisible(now, 0, 0);
    });

    m_drag = new ManualDrag(m_content);
    m_hand = std::make_unique<Hand>(*m_drag);
    m_board = new Board(m_content, *m_drag, *m_hand, m_undoStack);
    createHelpFrame();
    connect(m_board, &Board::noticeWanted, this,
            [this](const QString &notice) { m_help->showNotice(notice); });

    m_frame2 = new PrizeEditor(*m_drag, *m_hand, *m_board, m_prizeTable, m_undoStack, m_content);
    connect(m_frame2, &PrizeEditor::helpTextWanted, this, [this](int text) { m_help->show(text); });
    connect(m_frame2, &PrizeEditor::noticeWanted, this,
            [this](const QString &notice) { m_help->showNotice(notice); });
    connect(m_frame2, &PrizeEditor::refusalWanted, this,
            [this](const QString &refusal) { m_help->showRefusal(refusal); });
    connect(m_frame2, &PrizeEditor::prizeAdded, this, [this] { m_help->withdrawRefusal(); });

    connect(m_frame2, &PrizeEditor::prizeTableChanged, m_records.get(), &RecordKeeper::changed);
    connect(m_records.get(), &RecordKeeper::noteWanted, this, &Form1::showRecordsNote);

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
    m_history = new RecordHistory(*m_records, m_prizeTable, *m_frame2, m_undoStack, this);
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
        moveBeside(m_overview.get(), this, m_frame2);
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

Form1::~Form1()
{
    // Qt would delete the children only after every member. The last made go first: each was
    // handed what was made before it.
    m_overview.reset();
    while (!m_content->children().isEmpty())
        delete m_content->children().constLast();
    while (!children().isEmpty())
        delete children().constLast();
}

void Form1::createHelpFrame()
{
    m_frame3 = new Frame(QStringLiteral("説明"), Frame::Look::ThreeD, m_content);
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
    if (const auto refusal = m_records->claim()) {
        m_otherCopyHasFile = refusal->kind() == PrizeFileError::Kind::InUse;
        // How to find the process that holds the file is for the error output (and the manual);
        // the box says only that another window has it.
        if (m_otherCopyHasFile) {
            m_startDetail = refusal->message();
            return refusal->fault();
        }
        return refusal->message();
    }
    m_raiseRequests = new RaiseRequests(m_records->target(), this);
    connect(m_raiseRequests, &RaiseRequests::raiseRequested, this, &Form1::bringToFront);
    if (const auto question = m_records->leftoverQuestion()) {
        const bool takeBack = askToTakeBack(*question);
        // A stop signal closed the question unanswered: both files stay for the next start.
        if (m_closingUnattended)
            return QStringLiteral("止める合図を受けたため、開かずに終わります");
        if (const auto failure = m_records->settleLeftover(takeBack))
            return failure->message();
    }
    return std::nullopt;
}

bool Form1::askToTakeBack(const QString &question)
{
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
        RaiseRequests::ask(m_records->target());
}

void Form1::Form_Load()
{
    const KeptBoard keptBoard(m_records->target());
    const auto kept = keptBoard.read();
    if (!kept.setAside.isEmpty()) {
        qInfo("%s",
              qUtf8Printable(QStringLiteral("前回の盤面を読めないため、%1 に移しました")
                                 .arg(whereIs(kept.setAside))));
    }
    m_board->TurnAllOver(kept.faces);
    // After the turning: it is no change of the user's to keep.
    m_boardKeeper = new BoardKeeper(keptBoard, kept.faces, m_clock, this);
    connect(m_board, &Board::facesChanged, m_boardKeeper, &BoardKeeper::changed);
}

void Form1::showCentred()
{
    // The client area is centred: the frame a window manager adds is not known before the window
    // is shown, and setting the client's geometry places the window the same way with or without
    // one. Where the screen is too small, the window fits it, its title bar on the screen.
    const QRect available = screen()->availableGeometry();
    const QRect room = available.marginsRemoved(FrameAllowance);
    const QSize fits = room.size().expandedTo(QSize(1, 1));
    setMinimumSize(m_content->size().boundedTo(fits));
    resize(m_content->size().boundedTo(fits));
    QRect client = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, size(), available);
    client.moveTop(std::clamp(client.top(), room.top(), room.bottom() + 1 - client.height()));
    client.moveLeft(std::clamp(client.left(), room.left(), room.right() + 1 - client.width()));
    setGeometry(client);
    show();
    // Moved to a screen of another scale, the window shows the pictures at the size for it.
    connect(windowHandle(), &QWindow::screenChanged, m_board,
            [this] { m_board->showPicturesFor(devicePixelRatioF()); });
}

std::optional<QString> Form1::Form_Activate()
{
    m_help->start();
    if (const auto failure = m_records->load()) {
        if (const auto refusal = offerWayIn(this, *m_records, *failure)) {
            m_startRefusalTold = refusal->told;
            return refusal->message;
        }
    }
    offerUtf8Reading(this, *m_records, m_prizeTable);
    m_history->startLooking();
    return std::nullopt;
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
    const auto outcome = m_records->saveNow();
    if (outcome.failure)
        qWarning("%s", qUtf8Printable(outcome.failure->message()));
    for (const QString &note : outcome.notes)
        showRecordsNote(note);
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
    m_records->release();
}

void Form1::Form_QueryUnload()
{
    // A failed save leaves the old file as it was; the user may try again (after freeing space,
    // say) before the window closes without saving.
    auto outcome = m_records->saveAtClose();
    QStringList notes = outcome.notes;
    while (outcome.failure) {
        const QString message = outcome.failure->message();
        qWarning("%s", qUtf8Printable(message));
        if (m_closingUnattended)
            break;
        const auto answer
            = QMessageBox::critical(this, windowTitle(), notSavedQuestion(*outcome.failure),
                                    QMessageBox::Retry | QMessageBox::Close, QMessageBox::Retry);
        // A stop signal that closed the box leaves no one to answer, but there may be room by now:
        // one more try.
        if (answer != QMessageBox::Retry && !m_closingUnattended)
            break;
        outcome = m_records->saveAtClose();
        notes << outcome.notes;
    }
    m_saveFailed = outcome.failure.has_value();
    tellClosingNotes(notes);
}

// The help label goes with the window: the notes of its last saves go to the error output, and
// to a box of their own when someone is there to read it.
void Form1::tellClosingNotes(const QStringList &notes)
{
    for (const QString &note : notes)
        qInfo("%s", qUtf8Printable(note));
    if (notes.isEmpty() || m_closingUnattended)
        return;
    QMessageBox::information(this, windowTitle(), notes.join(QLatin1Char('\n')));
}

} // namespace tessaron
