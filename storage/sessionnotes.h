#pragma once

#include "storage/versionshelf.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tessaron {

// The notes the help label shows about the prize file as a run holds it, each worded here alone.
// Each must fit the label's box, two lines of 17 full-width characters; sessionNotes() gives every
// one with the longest arguments it takes, for a test to measure. Files go by their names alone
// ("Data.ini.changed-20261231-235959"), and a cause follows a colon, since it may hold parentheses
// of its own:
//     まだ保存できていません：ディスクに空きがありません

// A save as the user goes failed, for cause; the next change tries again.
QString saveFailedNote(const QString &cause);
// A save wrote the file, but its folder could not be flushed to the disk, for cause; the next
// change tries again.
QString notFlushedNote(const QString &cause);
// A save went through after one that failed.
QString savedAgainNote();
// Another program's version of the file was kept as kept before the save.
QString keptChangedNote(const QString &kept);
// The run's records were kept as kept before another program's changes that took some of their
// prizes away, or changed their counts, were merged into them.
QString keptBeforeMergeNote(const QString &kept);
// The backup, the file as it was read, could not be written, for cause. The note does not name
// it: its name would leave no room for the cause.
QString backupFailedNote(const QString &cause);
// At start: saves write over file in place, the folder letting no file be made beside it; its
// versions are kept in the user's own folder.
QString inPlaceNote(const QString &file);
// At start: file cannot be written at all, for cause.
QString cannotWriteNote(const QString &file, const QString &cause);

// At start: the disk is full; saves are tried again until there is room.
QString diskFullNote();
// At start: a save in place that a crash cut off was finished, or, the file having been changed
// since, its bytes were kept as kept.
QString finishedSaveNote();
QString keptUnfinishedNote(const QString &kept);
// The folder of the file was moved or renamed while the window was open: saves follow it.
QString folderMovedNote();
// At start: something at the lock file's name lock is no lock file; the run goes on without it.
QString foreignLockNote(const QString &lock);
// At start: the folder of versions beside the file, folder, is not used, for why: versions go to
// the user's own folder.
QString versionsFolderRefusedNote(const QString &folder, VersionShelf::Refusal why);
// A version could not be kept in folder, the folder beside the file, and went to the user's own.
QString versionsAtHomeNote(const QString &folder);
// Another program's version could be kept in no folder of versions, for cause: its bytes were
// copied to a temporary file, which the error output names (othersCopiedDetail).
QString othersCopiedNote(const QString &cause);
QString othersCopiedDetail(const QString &file, const QString &cause, const QString &copy);
// Another program's version that a save moved aside could be kept in no folder of versions: it
// stays at left, beside the file, where the next start keeps it.
QString othersLeftDetail(const QString &file, const QString &cause, const QString &left);

// The first note of a run that tells of a version kept says, in place of the version's name, where
// the versions are seen; the next ones name the version:
//     ほかで変えられた版を残しました：Ctrl+H で記録の履歴を開けます
// None for a note that tells of no version kept.
std::optional<QString> namingHistory(const QString &keptNote);
// Where the versions are seen, as the first note of a version kept says.
QString historyKeyNote();

// Why a save failed when the run did not save over another program's version, which it could not
// keep.
QString changedElsewhereCause();

// Every note above, with each cause it may give.
QStringList sessionNotes();

} // namespace tessaron
