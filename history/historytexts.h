#pragma once

#include "format/prizemerge.h"
#include "format/recorddifferences.h"
#include "storage/keptversion.h"

#include <QString>
#include <QStringList>

namespace tessaron {

// The words of 記録の履歴 and of what it has the help label say, each worded here alone.

// The kind of a kept version as the list shows it: Opened -> "変更前", Changed -> "ほかで変更",
// ConflictCopy -> "競合コピー".
QString kindName(KeptVersion::Kind kind);
// What differs from today's records, as a line of the list: "追加 3・削除 1・獲得数 2", only the
// kinds there are; "違いなし" for none.
QString differenceSummary(const DifferenceCount &count);
// The kind of one difference: "追加", "削除", "獲得数".
QString differenceName(RecordDifference::Kind kind);

// The notes of the help label, each of which must fit its box, two lines (historyNotes() gives
// every one with the longest arguments it takes, for a test to measure):
// another program changed file, and its version is kept for 記録の履歴;
QString outsideChangeNote(const QString &file);
// another program changed the file, and its version could not be kept, for cause;
QString outsideChangeNotKeptNote(const QString &cause);
// another program's changes were merged into today's records: prizes added, removed, counted;
QString mergedNote(int added, int removed, int counted);
// prizes both sides changed, each its own way (today's side stands), named where one;
QString bothChangedNote(const QList<MergedPrize> &prizes);
// prizes of another program's that found their design's list full, count of them;
QString notFittingNote(int count);
// another program's changes were not merged: today's records could not be kept first, for cause;
QString notMergedNote(const QString &cause);
// another program's version that does not read as a whole table was kept at kept (a name);
QString outsideUnreadableNote(const QString &kept);
// a version was made today's records; chosen differences were brought in (notFitting of them
// found their design's list full).
QString restoredNote();
QString broughtInNote(int notFitting);
// none of the chosen differences could be brought in: notFitting found their design's list full.
QString nothingBroughtInNote(int notFitting);
// conflict copies of file lie beside it, for 記録の履歴 to bring in;
QString conflictCopiesNote(const QString &file);
// a conflict copy was brought in: brought, the prizes added from it; of its prizes that stay as the
// window has them, countsKept held other counts and notFitting found their design's list full;
QString copyBroughtInNote(const DifferenceCount &brought, int countsKept, int notFitting);
// the copy does not read as a whole table, and nothing of it was brought in;
QString copyUnreadableNote();
// the copy brought in could not be moved into the folder of versions, for cause: it stays where
// it lies, beside the file.
QString copyNotMovedNote(const QString &cause);
QStringList historyNotes();

} // namespace tessaron
