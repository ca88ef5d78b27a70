#pragma once

#include "format/prizetable.h"
#include "format/recorddifferences.h"
#include "storage/changewatch.h"
#include "storage/keptversion.h"

#include <QObject>
#include <QSet>

#include <memory>

class QAction;
class QWidget;

namespace tessaron {

class HistoryWindow;
class PrizeRecords;
class RecordKeeper;

// The kept versions of the records as the main window offers them: the window 記録の履歴, opened
// with Ctrl+H (or from the context menu of the prize data frame) beside the main window, and what
// it asks for done as steps of the records' undo stack, saved as any change: a version made
// today's records, once today's records are kept as a version of their own (BeforeRestore, on the
// save thread: the window goes on meanwhile), or chosen differences brought in; Ctrl+Z and
// Ctrl+Shift+Z (or Ctrl+Y) undo and redo them there as in the main window. Whenever the file may
// have changed (ChangeWatch) it also has the keeper look whether another program has changed it;
// such a version is kept, and the help label says where to see it.
//
// A sync tool's conflict copy beside the file is told once by the help label, as the file is read
// and after each look of the keeper's that finds it new. Brought in from 記録の履歴, its prizes
// that today's records lack are added (mergeCopy()), one step of the undo, and the copy is moved
// into the folder of versions on the save thread, where it stays.
class RecordHistory : public QObject
{
    Q_OBJECT
public:
    // besideOf: the part of the main window it keeps clear of as it opens.
    RecordHistory(RecordKeeper &keeper, PrizeRecords &records, QWidget *mainWindow,
                  QWidget *besideOf);
    ~RecordHistory() override;

    // 記録の履歴を開く, Ctrl+H.
    QAction *openAction() const { return m_openAction; }
    // Opens 記録の履歴 beside the main window, or brings it to the front. It is made when it is
    // first opened.
    void open();
    HistoryWindow *window() const { return m_window.get(); }

    // The file has been read: from now on, look for other programs' changes.
    void startLooking();
    // The main window closes: so does 記録の履歴, and nothing more is looked for.
    void close();

signals:
    // 記録の履歴 was made, as it first opened: the main window gives it the keys every window has.
    void windowMade(QWidget *window);
    // The help label is to say this.
    void noticeWanted(const QString &note);

private:
    // Tells 記録の履歴 what changed of today's records, as they tell it: a prize added, counted,
    // removed or renamed changes its design alone; a table replaced or read anew, every design.
    void followRecords();
    // The version's table is taken as it is asked for: the window may list the versions anew
    // before today's records are kept.
    void restore(PrizeTable version);
    void bringIn(const QList<RecordDifference> &chosen);
    void bringInCopy(const KeptVersion &copy);
    void tellOfNewCopies();

    RecordKeeper &m_keeper;
    PrizeRecords &m_records;
    QWidget *m_mainWindow;
    QWidget *m_besideOf;
    bool m_closed = false;
    QAction *m_openAction = nullptr;
    ChangeWatch m_watch;
    // The conflict copies beside the file the help label told of, and those being moved.
    QSet<QString> m_toldCopies;
    QSet<QString> m_copiesMoving;
    std::unique_ptr<HistoryWindow> m_window;
};

} // namespace tessaron
