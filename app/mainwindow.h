#pragma once

#include "records/prizerecords.h"
#include "stats/statswindow.h"
#include "storage/clock.h"

#include <QDateTime>
#include <QUndoStack>
#include <QWidget>

#include <memory>
#include <optional>

class QScrollArea;

namespace tessaron {

class Board;
class BoardKeeper;
class ContextMenus;
class Frame;
class GainLog;
class Hand;
class HelpMessages;
class HelpWindow;
class ManualDrag;
class NoticeLabel;
class PrizeEditor;
class PrizeOverview;
class RaiseRequests;
class RecordKeeper;
class RecordHistory;

// The main window: it composes the board, the palette, the help label and the prize data frame,
// and carries the order of start-up and closing. The prize records are the keeper's
// (RecordKeeper): the window hands it the table, tells it of every change, and shows what it
// reports.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    // prizeFilePath: the prize file, by default Data.ini in the folder the program runs in.
    explicit MainWindow(const QString &prizeFilePath = QStringLiteral("Data.ini"),
                        QWidget *parent = nullptr);
    // clock paces the saves as the user goes, of the records and of the board, instead of the
    // system's (a test's own, which it moves itself); it must outlive the window.
    MainWindow(const QString &prizeFilePath, Clock &clock, QWidget *parent = nullptr);
    // The controls go before the members they hold references to.
    ~MainWindow() override;

    // The whole start-up: the prize file claimed for this run (with the question whether to take
    // back what an unfinished save left), prepareBoard, the window shown at the centre of the
    // screen, openRecords. Returns the message of a failure that must end the program; nothing has
    // been shown of it.
    std::optional<QString> start();
    // After a start refused because another copy has the prize file open: asks that copy to bring
    // its window to the front.
    void bringOtherCopyToFront();

    // Turns the panels face down. When the board kept at the last close shows any design, the
    // turning is the first step of the undo stack, which Ctrl+Z takes back; from here on the
    // board is kept as the user changes it. Runs once the prize file is claimed: a copy refused
    // because another has the file open touches no kept board.
    void prepareBoard();
    // Shows the first help text and reads the prize file, or, where it cannot be read, the
    // earlier version or the blank file the user chooses to open instead (offerWayIn); returns why
    // none could be read.
    std::optional<QString> openRecords();
    // The closing handler: writes the prize file, after the save as the user goes that may run;
    // past half a second the help label says so. A failure is shown with the choice to try again,
    // or, when no one is there to answer, reported on the error output; closing is never refused.
    // What the user should know of the save (another program's version kept, say) is shown in a
    // message box, or only reported on the error output when no one is there.
    void saveBeforeClosing();

    // Closes the window for a stop signal: as a close by the user, except that a failure to save
    // and the notes of the save are reported on the error output only, since no one is there to
    // answer a message box.
    void closeUnattended();
    // Writes the prize file, and keeps the board, while the window stays open, when the desktop
    // session manager asks programs to save before the session ends (or at a checkpoint, after
    // which it goes on). A failure is reported on the error output and the old file stays as it
    // was.
    void saveForSession();
    // Whether the prize file could not be written when the window closed.
    bool saveFailed() const { return m_saveFailed; }
    // Whether a stop signal is closing the window.
    bool closingUnattended() const { return m_closingUnattended; }
    // Whether the user has read why the start ended, in the box where they chose to end.
    bool startRefusalTold() const { return m_startRefusalTold; }
    // Why the start ended, in full for the error output, where that says more than start()'s
    // message: how to find the process that has the file.
    std::optional<QString> startDetail() const { return m_startDetail; }

    // Opens the overview of every prize list (景品一覧) beside this window (placeBeside), or brings
    // it to the front with the focus in its search: Ctrl+F, or the context menu of the prize data
    // frame. It is made when it is first opened and closes with this window.
    void openOverview();
    PrizeOverview *overview() const { return m_overview.get(); }
    // The kept versions of the records: 記録の履歴 (Ctrl+H), and other programs' changes noticed.
    RecordHistory &history() const { return *m_history; }
    // The log of gains (獲得の記録) of the prize file, once it has been read: every change of the
    // records with its time.
    GainLog *gainLog() const { return m_gainLog; }
    // Opens ヘルプ (F1, from every window) beside this window, or brings it to the front, with the
    // page made anew: the places it names are this run's as they stand now. It is made when it is
    // first opened and closes with this window.
    void openHelp();
    HelpWindow *helpWindow() const { return m_helpWindow.get(); }
    // Every other window of the program takes F1 from here: a window made later is handed to this
    // as it is made.
    void offerHelpIn(QWidget *window);
    // The actions that open the other windows (景品一覧, 記録の履歴, ヘルプ), each with its keys:
    // the window's shortcuts, and the context menus of the board, the palette and the prize data
    // frame, which list them all. One more window is one more action added here
    // (addWindowAction), and its key in programkeys.h.
    const QList<QAction *> &windowActions() const { return m_windowActions; }
    ContextMenus &contextMenus() const { return *m_contextMenus; }
    // Opens 統計 beside this window, or brings it to the front with the entries read anew:
    // Ctrl+T, one of the window actions. It is made when it is first opened, reads the log of
    // gains through source (none: an empty log) and the versions kept before the log began
    // (versiongains.h), counts this run's gains from when the window was made, and closes with
    // this window.
    void openStats();
    void setGainSource(StatsWindow::GainSource source);
    StatsWindow *stats() const { return m_stats.get(); }

    const PrizeTable &prizeTable() const { return m_prizeRecords.table(); }
    // The run's prize records, which every view shows and the keeper saves.
    PrizeRecords &prizeRecords() { return m_prizeRecords; }
    RecordKeeper &records() const { return *m_records; }
    // The changes of this run, of the panels and of the prize table: Ctrl+Z undoes the last one,
    // Ctrl+Shift+Z and Ctrl+Y redo it.
    QUndoStack &undoStack() { return m_undoStack; }

    // The designed client area (631 x 512 pixels at a scale of 1), which holds the controls placed
    // on the window.
    QWidget *clientArea() const { return m_content; }
    Board &board() const { return *m_board; }
    HelpMessages &help() const { return *m_help; }
    ManualDrag &drag() const { return *m_drag; }
    PrizeEditor &editor() const { return *m_editor; }
    NoticeLabel *helpLabel() const { return m_helpLabel; }
    Frame *helpFrame() const { return m_helpFrame; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createHelpFrame();
    void createUndoKeys();
    void createEmptyHandKey();
    void createHistory();
    void startGainLog();
    void createWindowActions();
    void addWindowAction(QAction *action);
    void offerContextMenus();
    void showChosenPrize(int design, int slot);
    void bringToFront();
    void orderTabStops();
    void showCentred();
    std::optional<QString> claimPrizeFile();
    void releasePrizeFile();
    bool askToTakeBack(const QString &question);
    void showRecordsNote(const QString &note);
    void tellClosingNotes(const QStringList &notes);

    // What the controls hold references to comes first: members go in the reverse order, and the
    // controls, which Qt would delete only after every member, go in the destructor before them.
    SystemClock m_systemClock;
    // The designed client area, in a scroll area that scrolls only on a screen too small for it.
    QScrollArea *m_scroller = nullptr;
    QWidget *m_content = nullptr;
    // What paces the saves of the records and of the board.
    Clock &m_clock;
    QUndoStack m_undoStack;
    PrizeRecords m_prizeRecords;
    ManualDrag *m_drag = nullptr;
    std::unique_ptr<Hand> m_hand;
    std::unique_ptr<RecordKeeper> m_records;
    BoardKeeper *m_boardKeeper = nullptr;
    GainLog *m_gainLog = nullptr;
    RaiseRequests *m_raiseRequests = nullptr;
    Board *m_board = nullptr;
    Frame *m_helpFrame = nullptr; // 説明
    NoticeLabel *m_helpLabel = nullptr;
    PrizeEditor *m_editor = nullptr; // 景品データ
    std::unique_ptr<HelpMessages> m_help;
    std::unique_ptr<PrizeOverview> m_overview;
    // When this run began: the log's entries since are its gains.
    const QDateTime m_runStart = QDateTime::currentDateTimeUtc();
    StatsWindow::GainSource m_gainSource;
    QAction *m_statsAction = nullptr;
    std::unique_ptr<StatsWindow> m_stats;
    RecordHistory *m_history = nullptr;
    std::unique_ptr<HelpWindow> m_helpWindow;
    QAction *m_helpAction = nullptr;
    QList<QAction *> m_windowActions;
    ContextMenus *m_contextMenus = nullptr;
    // The start found the board of the last close, which the first Ctrl+Z brings back.
    bool m_keptBoardOffered = false;
    // A note of the help label's has said where the versions kept are seen.
    bool m_historyKeyTold = false;
    bool m_otherCopyHasFile = false;
    bool m_closingUnattended = false;
    bool m_startRefusalTold = false;
    std::optional<QString> m_startDetail;
    bool m_saveFailed = false;
};

} // namespace tessaron
