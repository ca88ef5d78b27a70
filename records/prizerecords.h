#pragma once

#include "format/prizetable.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

class QUndoStack;

namespace tessaron {

// How a change of the records came about: made by the user just now, taken back by an undo, or
// made again by a redo. Views show a change made just now where the user already is, and an undo
// or a redo where it happened.
enum class RecordsStep : quint8 { Done, Undone, Redone };

// A place in the records: a design and a slot of its list.
struct PrizePlace
{
    int design = 0;
    int slot = 0;
};

// The prize records of the run: the table, and every change of it as a step of the undo stack it
// is given. It is the one owner of the table; the views (the prize data frame, 景品一覧,
// 記録の履歴) and the keeper that saves it observe its signals. Each signal tells what changed,
// and then changed() follows, for those who only need to know that something did. A signal is
// sent for the step as it is done, undone and redone; an undone step tells the change the undo
// made (an add undone frees its slot again: prizeAdded with RecordsStep::Undone).
//
// Needs no window: the commands change the table and say so, and what the views show after a
// step is theirs to decide.
class PrizeRecords : public QObject
{
    Q_OBJECT
public:
    explicit PrizeRecords(QUndoStack &undoStack, QObject *parent = nullptr);

    const PrizeTable &table() const { return m_table; }
    QUndoStack &undoStack() const { return m_undoStack; }

    // The table as the file was read: no step of undo, nothing to save. Tells reset().
    void reset(const PrizeTable &table);

    // The user's changes, each a step of the undo stack:
    // a prize named name (code page bytes) put into a free slot;
    void add(PrizePlace place, const QByteArray &name);
    // a prize's count; counts that follow one another on the same prize are one step;
    void setCount(PrizePlace place, quint8 count);
    // an entry removed: the entries after it move up;
    void remove(PrizePlace place);
    // a prize's name changed; its count and place stay;
    void rename(PrizePlace place, const QByteArray &name);
    // the whole table replaced, by a kept version or by one with some records brought in. why:
    // the note for the help label; shown: the entry the change is best seen at, if any.
    void replace(const PrizeTable &table, const QString &why,
                 std::optional<PrizePlace> shown = std::nullopt);

signals:
    void prizeAdded(tessaron::PrizePlace place, tessaron::RecordsStep step);
    void countChanged(tessaron::PrizePlace place, tessaron::RecordsStep step);
    void prizeRemoved(tessaron::PrizePlace place, tessaron::RecordsStep step);
    // from and to: the names before and after the step.
    void prizeRenamed(tessaron::PrizePlace place, const QString &from, const QString &to,
                      tessaron::RecordsStep step);
    void replaced(const QString &why, std::optional<tessaron::PrizePlace> shown,
                  tessaron::RecordsStep step);
    // After each of the signals above: the table differs from before.
    void changed();
    // The table was set as read (reset()); it is not a change to save.
    void wasReset();

private:
    class AddPrize;
    class CountPrize;
    class RemovePrize;
    class RenamePrize;
    class ReplaceTable;

    PrizeTable m_table;
    QUndoStack &m_undoStack;
};

} // namespace tessaron
