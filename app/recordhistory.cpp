/*
 * Offers the records' kept versions to the main window. The constructor binds the open key, turns
 * the keeper's notes of outside changes into help-label notices, and has followRecords pass each
 * change of today's records on to 記録の履歴 once that window exists. The window's requests come back
 * to restore, bringIn and bringInCopy, each of which replaces the records at most once. restore
 * and bringInCopy wait on the keeper's save thread, and their callbacks check m_closed before
 * showing anything. Conflict copies are tracked by path in m_toldCopies and m_copiesMoving, and
 * tellOfNewCopies refreshes them after each look of the keeper's.
 */
#include "app/recordhistory.h"

#include "format/prizemerge.h"
#include "history/historytexts.h"
#include "history/historywindow.h"
#include "records/prizerecords.h"
#include "storage/recordkeeper.h"
#include "widgets/programkeys.h"
#include "widgets/windowplacement.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUndoStack>

namespace tessaron {

RecordHistory::RecordHistory(RecordKeeper &keeper, PrizeRecords &records, QWidget *mainWindow,
                             QWidget *besideOf)
    : QObject(mainWindow)
    , m_keeper(keeper)
    , m_records(records)
    , m_mainWindow(mainWindow)
    , m_besideOf(besideOf)
    , m_watch(keeper)
{
    m_openAction = keyAction(ProgramKey::OpenHistory, this);
    connect(m_openAction, &QAction::triggered, this, &RecordHistory::open);
    // A version kept as Damaged means the other program's file could not be read, so the notice
    // names that version's file instead of the prize file; a name ofFileName does not recognise
    // gets the plain change notice.
    connect(&keeper, &RecordKeeper::outsideVersionKept, this, [this](const QString &kept) {
        const QString file = QFileInfo(m_keeper.path()).fileName();
        const QFileInfo version(kept);
        const auto keptAs = KeptVersion::ofFileName(version.path(), version.fileName());
        emit noticeWanted(keptAs && keptAs->kind == KeptVersion::Kind::Damaged
                              ? outsideUnreadableNote(version.fileName())
                              : outsideChangeNote(file));
    });
    connect(&keeper, &RecordKeeper::outsideVersionNotKept, this,
            [this](const QString &cause) { emit noticeWanted(outsideChangeNotKeptNote(cause)); });
    // However the keeper comes to look, a copy the look may have come with is seen after it.
    connect(&keeper, &RecordKeeper::workEnded, this, &RecordHistory::tellOfNewCopies);
    // Followed from the start, before any window exists: the handlers check m_window, so changes
    // before the first open are dropped, and the window made later starts from the table as it
    // then is.
    followRecords();
}

RecordHistory::~RecordHistory() = default;

void RecordHistory::open()
{
    // Made once and kept. Its undo and redo actions act on the records' own undo stack, so Ctrl+Z
    // there undoes the same steps as in the main window.
    if (!m_window) {
        m_window = std::make_unique<HistoryWindow>(m_records.table());
        connect(m_window.get(), &HistoryWindow::restoreWanted, this, &RecordHistory::restore);
        connect(m_window.get(), &HistoryWindow::bringInWanted, this, &RecordHistory::bringIn);
        connect(m_window.get(), &HistoryWindow::bringInCopyWanted, this,
                &RecordHistory::bringInCopy);
        QAction *undo = m_records.undoStack().createUndoAction(m_window.get());
        bindKeys(undo, ProgramKey::Undo);
        m_window->addAction(undo);
        QAction *redo = m_records.undoStack().createRedoAction(m_window.get());
        bindKeys(redo, ProgramKey::Redo);
        m_window->addAction(redo);
        // Emitted only on the first open, once the actions are in place, so the main window adds
        // its keys a single time.
        emit windowMade(m_window.get());
    }
    // Where the versions are now: the folder of the file may have moved.
    m_window->showVersionsOf(m_keeper.versions());
    // Placed beside the main window only when hidden, so a window already shown keeps the place
    // the user gave it.
    if (!m_window->isVisible())
        moveBeside(m_window.get(), m_mainWindow, m_besideOf);
    m_window->open();
}

void RecordHistory::followRecords()
{
    const auto designChanged = [this](PrizePlace place) {
        if (m_window)
            m_window->designChanged(place.design);
    };
    const auto tableChanged = [this] {
        if (m_window)
            m_window->tableChanged();
    };
    connect(&m_records, &PrizeRecords::prizeAdded, this, designChanged);
    connect(&m_records, &PrizeRecords::countChanged, this, designChanged);
    connect(&m_records, &PrizeRecords::prizeRemoved, this, designChanged);
    connect(&m_records, &PrizeRecords::prizeRenamed, this, designChanged);
    connect(&m_records, &PrizeRecords::replaced, this, tableChanged);
    connect(&m_records, &PrizeRecords::wasReset, this, tableChanged);
}

void RecordHistory::startLooking()
{
    // The first look is told at once because the file has just been read: copies already lying
    // beside it are announced now, not only after the watch's first change.
    m_watch.start();
    tellOfNewCopies();
}

void RecordHistory::close()
{
    // Set first so that keeper callbacks still pending on the save thread see it and show nothing.
    m_closed = true;
    m_watch.stop();
    if (m_window)
        m_window->close();
}

void RecordHistory::restore(PrizeTable version)
{
    // Today's records first, as a version of their own: the step can be undone within the run,
    // and the version outlives it.
    m_keeper.keepVersion(
        KeptVersion::Kind::BeforeRestore, m_records.table(), this,
        [this, version = std::move(version)](const RecordKeeper::Kept &kept) {
            // Set by close(): the replace and any message box are skipped.
            if (m_closed)
                return;
            // Today's records could not be kept, so they are not replaced; the message names the
            // folder of versions and the system's reason.
            if (const auto *error = std::get_if<SystemError>(&kept)) {
                QMessageBox::warning(
                    m_window.get(), m_window->windowTitle(),
                    QStringLiteral("今の記録を %1 に残せないため、戻しません：%2")
                        .arg(QDir::toNativeSeparators(m_keeper.versions().folder()),
                             error->text()));
                return;
            }
            // The version captured when it was asked for becomes today's records as one undoable
            // step.
            m_records.replace(version, restoredNote());
        });
}

void RecordHistory::bringIn(const QList<RecordDifference> &chosen)
{
    const PrizeTable &today = m_records.table();
    // The qualified name calls the free function, not this member; it applies the chosen
    // differences to a copy of today's table.
    const BroughtIn brought = tessaron::bringIn(today, chosen);
    // Equal tables mean nothing chosen changed the records: the notice gives how many did not fit,
    // and no undo step is made.
    if (brought.table == today) {
        emit noticeWanted(nothingBroughtInNote(int(brought.notFitting.size())));
        return;
    }
    // The first difference brought in is shown in the prize data frame.
    std::optional<PrizePlace> shown;
    for (const RecordDifference &difference : chosen) {
        if (brought.notFitting.contains(difference))
            continue;
        // A counted difference names its own slot; an added prize is shown just past today's last
        // entry, e.g. design 3 with 5 entries shows slot 5.
        const int slot = difference.kind == RecordDifference::Kind::Counted
            ? *difference.slot
            : today.entryCount(difference.design);
        shown = PrizePlace {difference.design, slot};
        break;
    }
    m_records.replace(brought.table, broughtInNote(int(brought.notFitting.size())), shown);
}

void RecordHistory::bringInCopy(const KeptVersion &copy)
{
    // Asked again before it has left: its prizes are in today's records already.
    if (m_copiesMoving.contains(copy.path))
        return;
    // An unreadable copy gives a notice and is neither merged nor moved.
    const auto copysTable = copy.read();
    if (!copysTable) {
        emit noticeWanted(copyUnreadableNote());
        return;
    }
    const PrizeTable today = m_records.table();
    // The note counts the differences between today's table and the merged one, with the conflicts
    // and the prizes whose list was full.
    const PrizeMerge merge = mergeCopy(*copysTable, today);
    const QString note
        = copyBroughtInNote(DifferenceCount(today, merge.table), int(merge.conflicts.size()),
                            int(merge.notFitting.size()));
    if (merge.table == today) {
        emit noticeWanted(note);
    } else {
        // The first prize added is shown in the prize data frame.
        std::optional<PrizePlace> shown;
        // Designs are scanned from the first: the first whose list grew is shown at its first new
        // slot, e.g. 4 entries today and 6 merged gives slot 4.
        for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign && !shown;
             ++design) {
            if (merge.table.entryCount(design) > today.entryCount(design))
                shown = PrizePlace {design, today.entryCount(design)};
        }
        m_records.replace(merge.table, note, shown);
    }
    // Brought in, the copy is kept among the versions, where 記録の履歴 goes on showing it; where
    // it cannot be, it is not told of again.
    m_toldCopies.insert(copy.path);
    // Stays marked until the save thread answers, so a second request meanwhile is dropped at the
    // top.
    m_copiesMoving.insert(copy.path);
    m_keeper.moveVersion(KeptVersion::Kind::ConflictCopy, copy.path, copy.time, this,
                         [this, path = copy.path](const RecordKeeper::Kept &moved) {
                             // Cleared whatever the outcome, even after close; only the notice
                             // waits on m_closed.
                             m_copiesMoving.remove(path);
                             const auto *error = std::get_if<SystemError>(&moved);
                             if (error && !m_closed)
                                 emit noticeWanted(copyNotMovedNote(error->text()));
                         });
}

// Copies that are gone are forgotten, so that one that comes again under the same name is told.
void RecordHistory::tellOfNewCopies()
{
    if (m_closed)
        return;
    QSet<QString> lying;
    for (const KeptVersion &copy : m_keeper.versions().conflictCopies())
        lying.insert(copy.path);
    // A copy is new when its path was not among those told before.
    const bool anyNew = !(lying - m_toldCopies).isEmpty();
    // Replaced wholesale, which also counts a copy just brought in as told.
    m_toldCopies = lying;
    // One notice however many copies are new, naming the prize file.
    if (anyNew)
        emit noticeWanted(conflictCopiesNote(QFileInfo(m_keeper.path()).fileName()));
}

} // namespace tessaron
