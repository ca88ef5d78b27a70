#include "app/mainwindow.h"

#include "app/contextmenus.h"
#include "app/gainrecorder.h"
#include "app/helpmessages.h"
#include "app/helppage.h"
#include "app/helpwindow.h"
#include "app/outsidemerge.h"
#include "app/raiserequests.h"
#include "app/recordhistory.h"
#include "app/startchoice.h"
#include "assets/pictureassets.h"
#include "board/board.h"
#include "board/boardkeeper.h"
#include "board/boardnotes.h"
#include "board/keptboard.h"
#include "board/palettegrid.h"
#include "editor/prizeeditor.h"
#include "gains/gainlog.h"
#include "overview/prizeoverview.h"
#include "stats/versiongains.h"
#include "storage/keepernotes.h"
#include "storage/recordkeeper.h"
#include "storage/sessionnotes.h"
#include "widgets/commandbutton.h"
#include "widgets/fonts.h"
#include "widgets/formstyle.h"
#include "widgets/frame.h"
#include "widgets/hand.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/manualdrag.h"
#include "widgets/picturecontrol.h"
#include "widgets/programkeys.h"
#include "widgets/textbox.h"
#include "widgets/twips.h"
#include "widgets/updown.h"
#include "widgets/windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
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

MainWindow::MainWindow(const QString &prizeFilePath, QWidget *parent)
    : MainWindow(prizeFilePath, m_systemClock, parent)
{ }

MainWindow::MainWindow(const QString &prizeFilePath, Clock &clock, QWidget *parent)
    : QWidget(parent)
    , m_clock(clock)
    , m_prizeRecords(m_undoStack)
    , m_records(std::make_unique<RecordKeeper>(prizeFilePath, m_prizeRecords.table(), clock))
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

    m_editor = new PrizeEditor(*m_drag, *m_hand, *m_board, m_prizeRecords, m_content);
    connect(m_editor, &PrizeEditor::helpTextWanted, this, [this](int text) { m_help->show(text); });
    connect(m_editor, &PrizeEditor::noticeWanted, this,
            [this](const QString &notice) { m_help->showNotice(notice); });
    connect(m_editor, &PrizeEditor::refusalWanted, this,
            [this](const QString &refusal) { m_help->showRefusal(refusal); });
    connect(m_editor, &PrizeEditor::prizeAdded, this, [this] { m_help->withdrawRefusal(); });

    connect(&m_prizeRecords, &PrizeRecords::changed, m_records.get(), &RecordKeeper::changed);
    connect(m_records.get(), &RecordKeeper::noteWanted, this, &MainWindow::showRecordsNote);

    orderTabStops();
    createUndoKeys();
    createEmptyHandKey();
    createHistory();
    createWindowActions();
    offerContextMenus();

    // A logout ends the program without closing its window, once the session manager has had the
    // programs save; a checkpoint asks the same and the session goes on.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager &) { saveForSession(); }, Qt::DirectConnection);
}

// The designed order, then the palette: Tab passes over the palette's pictures but for its one
// tab stop, which Shift+Tab from the first panel reaches too. The focus starts on the first panel.
void MainWindow::orderTabStops()
{
    QList<QWidget *> order;
    for (int index = 0; index < Board::PanelCount; ++index)
        order << m_board->panel(index);
    order << m_board->turnOverButton() << m_editor->preview() << m_editor->prizeList()
          << m_editor->newPrizeButton() << m_editor->nameEntry() << m_editor->countSpinner();
    for (int design : PaletteGrid::readingOrder())
        order << m_board->paletteImage(design);
    for (int at = 1; at < order.size(); ++at)
        QWidget::setTabOrder(order.at(at - 1), order.at(at));
    m_board->panel(0)->setFocus();
}

void MainWindow::createUndoKeys()
{
    // Window shortcuts: the name entry keeps these keys for its own typing while it has the focus.
    QAction *undo = m_undoStack.createUndoAction(this);
    bindKeys(undo, ProgramKey::Undo);
    addAction(undo);
    QAction *redo = m_undoStack.createRedoAction(this);
    bindKeys(redo, ProgramKey::Redo);
    addAction(redo);
}

void MainWindow::createEmptyHandKey()
{
    // Wherever the focus is: the hand is the whole window's.
    QAction *emptyHand = keyAction(ProgramKey::EmptyHand, this);
    connect(emptyHand, &QAction::triggered, m_board, &Board::emptyHand);
    addAction(emptyHand);
}

void MainWindow::createWindowActions()
{
    QAction *overview = keyAction(ProgramKey::OpenOverview, this);
    connect(overview, &QAction::triggered, this, &MainWindow::openOverview);
    addWindowAction(overview);
    addWindowAction(m_history->openAction());
    m_statsAction = keyAction(ProgramKey::OpenStats, this);
    connect(m_statsAction, &QAction::triggered, this, &MainWindow::openStats);
    addWindowAction(m_statsAction);
    m_helpAction = keyAction(ProgramKey::OpenHelp, this);
    connect(m_helpAction, &QAction::triggered, this, &MainWindow::openHelp);
    addWindowAction(m_helpAction);
}

void MainWindow::addWindowAction(QAction *action)
{
    addAction(action);
    m_windowActions.append(action);
}

// The prize data frame's controls have no menu of their own and leave a right click to the frame,
// all but the name entry, which keeps its edit menu.
void MainWindow::offerContextMenus()
{
    m_contextMenus = new ContextMenus(m_windowActions, this);
    m_contextMenus->offerOn(m_editor);
    m_contextMenus->offerOn(m_board->boardFrame());
    m_contextMenus->offerOn(m_board->turnOverButton());
    for (int index = 0; index < Board::PanelCount; ++index)
        m_contextMenus->offerByKeyboardOn(m_board->panel(index));
    for (int design = 0; design < Board::DesignCount; ++design)
        m_contextMenus->offerByKeyboardOn(m_board->paletteImage(design));
}

void MainWindow::offerHelpIn(QWidget *window)
{
    window->addAction(m_helpAction);
}

void MainWindow::createHistory()
{
    m_history = new RecordHistory(*m_records, m_prizeRecords, this, m_editor);
    connect(m_history, &RecordHistory::windowMade, this, &MainWindow::offerHelpIn);
    connect(m_history, &RecordHistory::noticeWanted, this, &MainWindow::showRecordsNote);
    auto *outsideMerge = new OutsideMerge(*m_records, m_prizeRecords, this);
    connect(outsideMerge, &OutsideMerge::noticeWanted, this, &MainWindow::showRecordsNote);
}

void MainWindow::openOverview()
{
    if (!m_overview) {
        m_overview = std::make_unique<PrizeOverview>(m_prizeRecords.table());
        connect(&m_prizeRecords, &PrizeRecords::changed, m_overview.get(),
                &PrizeOverview::tableChanged);
        connect(&m_prizeRecords, &PrizeRecords::wasReset, m_overview.get(),
                &PrizeOverview::tableChanged);
        connect(m_overview.get(), &PrizeOverview::prizeChosen, this, &MainWindow::showChosenPrize);
        connect(m_overview.get(), &PrizeOverview::historyWanted, m_history, &RecordHistory::open);
        offerHelpIn(m_overview.get());
        m_overview->addAction(m_statsAction);
    }
    // Beside this window, each time it opens, wherever this one stands by then; brought back
    // while open, it stays where the user has it.
    if (!m_overview->isVisible())
        moveBeside(m_overview.get(), this, m_editor);
    m_overview->open();
}

void MainWindow::openHelp()
{
    if (!m_helpWindow) {
        m_helpWindow = std::make_unique<HelpWindow>();
        offerHelpIn(m_helpWindow.get());
    }
    const VersionShelf versions = m_records->versions();
    QStringList versionFolders;
    for (const QString &folder : versions.folders())
        versionFolders << QDir::toNativeSeparators(folder);
    m_helpWindow->showPage(
        helpPage({QDir::toNativeSeparators(m_records->path()), versionFolders,
                  QDir::toNativeSeparators(KeptBoard(m_records->target()).path())}));
    if (!m_helpWindow->isVisible())
        moveBeside(m_helpWindow.get(), this, m_editor);
    m_helpWindow->open();
}

void MainWindow::openStats()
{
    if (!m_stats) {
        // Through the member, so that a source given later is the one read.
        m_stats = std::make_unique<StatsWindow>(
            [this] { return m_gainSource ? m_gainSource() : QList<GainEntry>(); }, m_runStart);
        offerHelpIn(m_stats.get());
    }
    // What the versions kept before the log began tell: listed here, read beside the window.
    m_stats->setVersionSource(
        [versions = m_records->versions().list(), stopped = m_stats->stopped()] {
            return gainsFromVersions(versions, stopped);
        });
    if (!m_stats->isVisible())
        moveBeside(m_stats.get(), this, m_editor);
    m_stats->open();
}

void MainWindow::setGainSource(StatsWindow::GainSource source)
{
    m_gainSource = std::move(source);
    if (m_stats)
        m_stats->gainsChanged();
}

// A prize chosen in the overview: the window comes to the front, and the prize data frame shows it
// as a drop of the design's palette image on the preview and a click on the entry do.
void MainWindow::showChosenPrize(int design, int slot)
{
    bringToFront();
    m_editor->showEntry(design, slot);
    m_editor->prizeList()->setFocus(Qt::OtherFocusReason);
}

// Restored if it was minimised.
void MainWindow::bringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

MainWindow::~MainWindow()
{
    // Qt would delete the children only after every member. The last made go first: each was
    // handed what was made before it.
    m_stats.reset();
    m_overview.reset();
    m_helpWindow.reset();
    while (!m_content->children().isEmpty())
        delete m_content->children().constLast();
    while (!children().isEmpty())
        delete children().constLast();
}

void MainWindow::createHelpFrame()
{
    m_helpFrame = new Frame(QStringLiteral("説明"), Frame::Look::ThreeD, m_content);
    m_helpFrame->setGeometry(twipsRect(360, 4920, 4695, 1095));

    m_helpLabel = new NoticeLabel(QStringLiteral("説明ウインドウ"), m_helpFrame);
    m_helpLabel->setGeometry(twipsRect(240, 240, 4215, 735));
    m_helpLabel->setFont(gothicBoldFont(12));
    QPalette colours = m_helpLabel->palette();
    colours.setColor(QPalette::WindowText, Qt::white);
    m_helpLabel->setPalette(colours);
    m_helpLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_helpLabel->setWordWrap(true);
    m_help = std::make_unique<HelpMessages>(m_helpLabel);
    connect(m_helpLabel, &Label::clicked, this, [this] { m_help->showNextHint(); });
    // The keyboard's click on the help label, wherever the focus is: the label takes no focus.
    QAction *nextHint = keyAction(ProgramKey::NextHint, this);
    connect(nextHint, &QAction::triggered, this, [this] { m_help->showNextHint(); });
    addAction(nextHint);
}

std::optional<QString> MainWindow::start()
{
    auto failure = claimPrizeFile();
    if (!failure) {
        prepareBoard();
        showCentred();
        failure = openRecords();
    }
    // A run that cannot go on leaves the file to the next one at once.
    if (failure)
        releasePrizeFile();
    return failure;
}

std::optional<QString> MainWindow::claimPrizeFile()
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
    connect(m_raiseRequests, &RaiseRequests::raiseRequested, this, &MainWindow::bringToFront);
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

bool MainWindow::askToTakeBack(const QString &question)
{
    // Also on the error output, as every message of the start: a terminal shows why it waits.
    qInfo("%s", qUtf8Printable(question));
    QMessageBox box(QMessageBox::Question, windowTitle(), question,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::Yes);
    box.exec();
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

void MainWindow::bringOtherCopyToFront()
{
    if (m_otherCopyHasFile)
        RaiseRequests::ask(m_records->target());
}

void MainWindow::prepareBoard()
{
    const KeptBoard keptBoard(m_records->target());
    const auto kept = keptBoard.read();
    if (!kept.setAside.isEmpty()) {
        qInfo("%s",
              qUtf8Printable(QStringLiteral("前回の盤面を読めないため、%1 に移しました")
                                 .arg(whereIs(kept.setAside))));
    }
    m_board->startFaceDown(kept.faces);
    m_keptBoardOffered = kept.faces
        && std::any_of(kept.faces->cbegin(), kept.faces->cend(),
                       [](int face) { return face != Board::FaceDown; });
    // After the turning: it is no change of the user's to keep.
    m_boardKeeper = new BoardKeeper(keptBoard, kept.faces, m_clock, this);
    connect(m_board, &Board::facesChanged, m_boardKeeper, &BoardKeeper::changed);
}

void MainWindow::showCentred()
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

std::optional<QString> MainWindow::openRecords()
{
    // What is new at this start, once: the board of the last close is a Ctrl+Z away.
    m_help->start(m_keptBoardOffered ? keptBoardNote() : QString());
    PrizeTable read;
    if (const auto failure = m_records->load(read)) {
        if (const auto refusal = offerWayIn(this, *m_records, *failure, read)) {
            m_startRefusalTold = refusal->told;
            return refusal->message;
        }
    }
    offerUtf8Reading(this, *m_records, read);
    m_prizeRecords.reset(read);
    m_history->startLooking();
    startGainLog();
    return std::nullopt;
}

// From the records as read on: each change of them goes to the log, none of the reading.
void MainWindow::startGainLog()
{
    m_gainLog = new GainLog(GainLog::pathFor(m_records->target()), m_clock, this);
    connect(m_gainLog, &GainLog::noteWanted, this, &MainWindow::showRecordsNote);
    new GainRecorder(m_prizeRecords, *m_gainLog, &QDateTime::currentDateTimeUtc, m_gainLog);
    setGainSource([log = m_gainLog] { return log->entries(); });
    // An open 統計 follows the log as it grows; a hidden one reads it when it opens again.
    const auto follow = [this] {
        if (m_stats && m_stats->isVisible())
            m_stats->gainsChanged();
    };
    connect(m_gainLog, &GainLog::added, this, follow);
    connect(m_gainLog, &GainLog::read, this, follow);
}

// The first note of a version kept says where the versions are seen, in place of the version's
// name, which the error output gives.
void MainWindow::showRecordsNote(const QString &note)
{
    QString shown = note;
    if (!m_historyKeyTold) {
        shown = namingHistory(note).value_or(note);
        m_historyKeyTold = shown.contains(keysText(ProgramKey::OpenHistory));
    }
    m_help->showNotice(shown);
    qInfo("%s", qUtf8Printable(note));
}

void MainWindow::closeUnattended()
{
    m_closingUnattended = true;
    close();
}

void MainWindow::saveForSession()
{
    if (m_boardKeeper)
        m_boardKeeper->keepNow();
    if (m_gainLog)
        m_gainLog->keepNow();
    const auto outcome = m_records->saveNow();
    if (outcome.failure)
        qWarning("%s", qUtf8Printable(outcome.failure->message()));
    for (const QString &note : outcome.notes)
        showRecordsNote(note);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The overview, 統計 and the history go with the window, before any question about saving.
    if (m_overview)
        m_overview->close();
    if (m_stats)
        m_stats->close();
    m_history->close();
    if (m_helpWindow)
        m_helpWindow->close();
    // The board first: a failed save of the prize file may hold the close in a question.
    if (m_boardKeeper)
        m_boardKeeper->keepNow();
    if (m_gainLog)
        m_gainLog->keepNow();
    saveBeforeClosing();
    // The file is free for the next copy once the window is gone.
    releasePrizeFile();
    event->accept();
}

void MainWindow::releasePrizeFile()
{
    delete m_raiseRequests;
    m_raiseRequests = nullptr;
    m_records->release();
}

void MainWindow::saveBeforeClosing()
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
void MainWindow::tellClosingNotes(const QStringList &notes)
{
    for (const QString &note : notes)
        qInfo("%s", qUtf8Printable(note));
    if (notes.isEmpty() || m_closingUnattended)
        return;
    QMessageBox::information(this, windowTitle(), notes.join(QLatin1Char('\n')));
}

} // namespace tessaron
