#pragma once

#include "format/recorddifferences.h"
#include "storage/keptversion.h"

#include <QObject>
#include <QTimer>

#include <memory>

class QAction;
class QUndoStack;
class QWidget;

namespace tessaron {

class HistoryWindow;
class PrizeEditor;
class PrizeTable;
class RecordKeeper;

// The kept versions of the records as the main window offers them: the window 記録の履歴, opened
// with Ctrl+H (or from the context menu of the prize data frame) beside the main window, and what
// it asks for done as steps of the main window's undo stack, saved as any change: a version made
// today's records, once today's records are kept as a version of their own (BeforeRestore), or
// chosen differences brought in; Ctrl+Z and Ctrl+Shift+Z (or Ctrl+Y) undo and redo them there as
// in the main window. Every half second it also has the keeper look whether another program has
// changed the file (RecordKeeper::lookForOutsideChange()); such a version is kept, and the help
// label says where to see it.
class RecordHistory : public QObject
{
    Q_OBJECT
public:
    static constexpr int LookEveryMs = 500;

    RecordHistory(RecordKeeper &records, const PrizeTable &table, PrizeEditor &editor,
                  QUndoStack &undoStack, QWidget *mainWindow);
    ~RecordHistory() override;

    // 記録の履歴を開く, Ctrl+H.
    QAction *openAction() const { return m_openAction; }
    // Opens 記録の履歴 beside the main window, or brings it to the front. It is made when it is
    // first opened.
    void open();
    HistoryWindow *window() const { return m_window.get(); }

    // Today's records have changed.
    void tableChanged();
    // The file has been read: from now on, look for other programs' changes.
    void startLooking();
    // The main window closes: so does 記録の履歴, and nothing more is looked for.
    void close();

signals:
    // The help label is to say this.
    void noticeWanted(const QString &note);

private:
    void restore(const PrizeTable &records);
    void bringIn(const QList<RecordDifference> &chosen);

    RecordKeeper &m_records;
    const PrizeTable &m_table;
    PrizeEditor &m_editor;
    QUndoStack &m_undoStack;
    QWidget *m_mainWindow;
    QAction *m_openAction = nullptr;
    QTimer m_look;
    std::unique_ptr<HistoryWindow> m_window;
};

} // namespace tessaron
