#include "app/recordhistory.h"

#include "editor/prizeeditor.h"
#include "history/historytexts.h"
#include "history/historywindow.h"
#include "storage/recordkeeper.h"
#include "widgets/undokeys.h"
#include "widgets/windowplacement.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QUndoStack>

namespace tessaron {

RecordHistory::RecordHistory(RecordKeeper &records, const PrizeTable &table, PrizeEditor &editor,
                             QUndoStack &undoStack, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_records(records)
    , m_table(table)
    , m_editor(editor)
    , m_undoStack(undoStack)
    , m_mainWindow(mainWindow)
{
    m_openAction = new QAction(QStringLiteral("記録の履歴を開く"), this);
    m_openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    connect(m_openAction, &QAction::triggered, this, &RecordHistory::open);
    m_look.setInterval(LookEveryMs);
    connect(&m_look, &QTimer::timeout, &records, &RecordKeeper::lookForOutsideChange);
    connect(&records, &RecordKeeper::outsideVersionKept, this, [this] {
        emit noticeWanted(outsideChangeNote(QFileInfo(m_records.path()).fileName()));
    });
    connect(&records, &RecordKeeper::outsideVersionNotKept, this,
            [this](const QString &cause) { emit noticeWanted(outsideChangeNotKeptNote(cause)); });
}

RecordHistory::~RecordHistory() = default;

void RecordHistory::open()
{
    if (!m_window) {
        m_window = std::make_unique<HistoryWindow>(m_table);
        connect(m_window.get(), &HistoryWindow::restoreWanted, this, &RecordHistory::restore);
        connect(m_window.get(), &HistoryWindow::bringInWanted, this, &RecordHistory::bringIn);
        QAction *undo = m_undoStack.createUndoAction(m_window.get());
        undo->setShortcuts(undoKeys());
        m_window->addAction(undo);
        QAction *redo = m_undoStack.createRedoAction(m_window.get());
        redo->setShortcuts(redoKeys());
        m_window->addAction(redo);
    }
    // Where the versions are now: the folder of the file may have moved.
    m_window->showVersionsOf(m_records.versions());
    if (!m_window->isVisible())
        moveBeside(m_window.get(), m_mainWindow, &m_editor);
    m_window->open();
}

void RecordHistory::tableChanged()
{
    if (m_window)
        m_window->tableChanged();
}

void RecordHistory::startLooking()
{
    m_look.start();
}

void RecordHistory::close()
{
    m_look.stop();
    if (m_window)
        m_window->close();
}

void RecordHistory::restore(const PrizeTable &records)
{
    // Today's records first, as a version of their own: the step can be undone within the run,
    // and the version outlives it.
    const auto kept = m_records.keepVersion(KeptVersion::Kind::BeforeRestore, m_table);
    if (const auto *error = std::get_if<SystemError>(&kept)) {
        QMessageBox::warning(
            m_window.get(), m_window->windowTitle(),
            QStringLiteral("今の記録を %1 に残せないため、戻しません：%2")
                .arg(QDir::toNativeSeparators(m_records.versions().folder()), error->text()));
        return;
    }
    m_editor.replaceRecords(records, restoredNote());
}

void RecordHistory::bringIn(const QList<RecordDifference> &chosen)
{
    const BroughtIn brought = tessaron::bringIn(m_table, chosen);
    if (brought.table == m_table) {
        emit noticeWanted(nothingBroughtInNote(int(brought.notFitting.size())));
        return;
    }
    // The first difference brought in is shown in the prize data frame.
    std::optional<std::pair<int, int>> shown;
    for (const RecordDifference &difference : chosen) {
        if (brought.notFitting.contains(difference))
            continue;
        const int slot = difference.kind == RecordDifference::Kind::Counted
            ? *difference.slot
            : m_table.entryCount(difference.design);
        shown = std::make_pair(difference.design, slot);
        break;
    }
    m_editor.replaceRecords(brought.table, broughtInNote(int(brought.notFitting.size())), shown);
}

} // namespace tessaron
