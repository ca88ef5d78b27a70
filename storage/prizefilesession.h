#pragma once

#include "format/prizefileerror.h"
#include "format/prizemerge.h"
#include "format/prizetable.h"
#include "storage/filestamp.h"
#include "storage/inplacejournal.h"
#include "storage/leftovers.h"
#include "storage/versionshelf.h"
#include "storage/writerlock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace tessaron {

class PrizeFileText;

// One run's hold on the prize file: the only road by which a run reads and writes it.
//
// - One writer: the file is claimed for the run (WriterLock); another copy is refused.
// - Saves are durable (DurableFile): the file always holds the old table or the new one.
// - Versions are kept in one place (VersionShelf): "Data.ini.versions/" beside the file, or where
//   that cannot be used, the user's own folder of the file.
// - Nothing vanishes between two writers: the file is stamped (FileStamp) whenever it is read or
//   written. Another program's version found at the name is kept as a version first
//   ("changed-YYYYMMDD-HHMMSS.ini", or "damaged-…" where it does not read as a whole table), and
//   its records are merged with the run's (mergeRecords(), the base being the records the run last
//   read or wrote): noticed while nothing is saved (noticeOutsideChange()), the window merges them
//   into its own; found by a save, the save writes the merged records and tells the window the
//   same (SaveOutcome::merged). A version that holds all of the run's records, with the run's
//   table unchanged since, is left as it is. Where a merge takes prizes away from the run's
//   records or changes their counts, those records are kept as a version first
//   ("before-merge-…"). The run's
//   records never wait on keeping another program's version: where no folder of versions takes
//   it, its bytes are copied to a temporary file, which the error output names.
// - Nothing is written while the table is what the file was last read or written as: a run that
//   changes nothing, or undoes its changes, leaves the file as it is, whatever it holds.
// - The records before a run's changes: the first save that changes the file's bytes in any way
//   keeps the file as it was when it was read as a version ("opened-…"); a run that changes
//   nothing keeps none. A user's "Data.ini.bak" is theirs: nothing here writes or moves it.
// - A folder that lets no file be made (but the file is writable) is saved in place; what a failed
//   or cut-off save needs to come back whole is kept in the user's own folder (InPlaceJournal),
//   and the versions are kept there too. A file another program put at the name is kept, then
//   opened and saved in place of the one before.
// - A folder moved or renamed while the run holds the file is followed.
// - What another user put beside the file (a lock, a leftover of a save, a folder of versions) is
//   never followed, trusted or removed.
// A symbolic link at the file's own name is followed: the target is written, and everything goes
// beside it.
class PrizeFileSession
{
public:
    // Another program's records merged with the run's: the window brings into its records what
    // changed from `from` to `to` (mergeRecords(from, to, window)), as one step.
    struct OutsideRecords
    {
        PrizeTable from;
        PrizeTable to;
        // Found where the session merged already: prizes both sides changed (the run's side
        // stands) and prizes that found their design's list full. They are in the version kept
        // of the other program's file.
        QList<MergedPrize> conflicts;
        QList<MergedPrize> notFitting;
        // Where the run's records were kept before a merge that took something of theirs away.
        QString keptBefore;
    };

    struct SaveOutcome
    {
        // Why nothing was saved: the full message, and the cause alone for a short note.
        std::optional<PrizeFileError> failure;
        QString cause;
        // What the user should know of a save that went through, one short note each.
        QStringList notes;
        // What the error output should say in full: where another program's version went that no
        // folder of versions took.
        QStringList details;
        // Another program's version found at the name, merged into what was written.
        std::optional<OutsideRecords> merged;
    };

    // Another program's version of the file, noticed while nothing was saved.
    struct OutsideChange
    {
        // Where its bytes are kept: a version; where no version could be kept (notKept says why),
        // a copy in the temporary folder; empty where not even that could be made.
        QString keptAt;
        std::optional<SystemError> notKept;
        // It lacks records of the table this run last read or wrote: the run is to save at once,
        // so that they outlast a crash.
        bool lacksRunsRecords = false;
        // Where it reads as a whole table: the records this run last read or wrote (from) and its
        // own (to), for the window to merge. The session takes it as the file it last read.
        std::optional<OutsideRecords> records;
        // As for a save.
        QStringList notes;
        QStringList details;
    };

    // path: the prize file as the user names it, "Data.ini".
    explicit PrizeFileSession(const QString &path);
    ~PrizeFileSession();
    PrizeFileSession(const PrizeFileSession &) = delete;
    PrizeFileSession &operator=(const PrizeFileSession &) = delete;

    // Takes the file for this run and sorts out what unfinished saves left beside it (or, in
    // place, finishes a save a crash cut off). Returns what ends the run: another copy of the
    // program has the file, or another process holds its lock (InUse: the message names the
    // process, its user where that is another, its name where it is not this program's, and how
    // to tell whether it is really open), the path names no file (NotAFile: nothing is locked,
    // opened or made beside it then), or the lock file cannot be made in a folder that lets files
    // be made (NoLock: a full disk). Nothing here waits, whatever stands at the path. Leftovers of
    // unfinished saves count only where this user or the file's owner made them.
    std::optional<PrizeFileError> claim();
    // An unfinished save of this program's, whole and newer than the file, found by claim(), for
    // the user to take back.
    std::optional<Leftover> leftover() const { return m_leftover; }
    // Makes the leftover the prize file, keeping the file it replaces as a version ("replaced");
    // or keeps the leftover as a version ("pending"). Neither drops a version.
    std::optional<PrizeFileError> takeBackLeftover();
    void dropLeftover();
    // What the user should know before the first change: that saves write over the file in place,
    // that they cannot write it at all, that the disk is full, or what claim() kept or finished.
    std::optional<QString> startNote() const;

    // Reads the table (PrizeFile::load) and stamps the bytes it came from. A file that is missing,
    // too large or damaged is refused with a remedy where there is one: the newest kept version
    // that reads as a whole table, named with its folder in full, to put back (claim() does the
    // same for a path that names no file):
    //     "Data.ini の 3 行目（記録 2）: 景品名の欄が空です。…
    //
    //      ファイルを直すか、/home/u/Data.ini.versions/opened-20261212-100000.ini
    //      （2026/12/12 10:00 の状態）を Data.ini に戻せば開けます"
    std::optional<PrizeFileError> load(PrizeTable &table);
    // After a load refused for a fault in the file's text: the newest kept version that reads as a
    // whole table, which openRescue() can open instead.
    std::optional<KeptVersion> rescue() const { return m_rescue; }
    // Keeps the file that could not be read as a version (Damaged), byte for byte, then saves the
    // rescue's table as the file and reads it into table. The file that could not be read is
    // replaced only once it is kept.
    std::optional<PrizeFileError> openRescue(PrizeTable &table);
    // After a load refused for a fault in the file's text, with no whole version to open: keeps
    // the file as a version (Damaged), byte for byte, then makes it a blank table and reads that
    // into table.
    std::optional<PrizeFileError> openBlankInstead(PrizeTable &table);
    // After a load refused because the file is missing: makes it, a blank table (never over a
    // file that has come since: that one is read), and reads it into table.
    std::optional<PrizeFileError> createBlank(PrizeTable &table);
    // Whether the file as it was read is UTF-8 text (Utf8Names::isUtf8Text).
    bool wasUtf8Text() const;
    // After a load of such a file: its names read as UTF-8 and saved in code page 932 at once
    // (the file as it was is kept as the opened version first), into table; or, where a name has
    // no code page 932 spelling, the record that has it named and nothing changed.
    std::optional<PrizeFileError> readNamesAsUtf8(PrizeTable &table);
    // Writes table, but only after a load: a file that could not be read is never written.
    SaveOutcome save(const PrizeTable &table);
    // Looks whether another program has changed the file since this run last read or wrote it,
    // at the cost of one stat() when it has not. A version not seen before is kept as a version
    // (Changed; Damaged where it does not read as a whole table), and told. One that reads is from
    // then on the file as the run last read it, and its records come with the change for the
    // window to merge; the next save writes what the window made of them.
    std::optional<OutsideChange> noticeOutsideChange();
    // Ends the run's hold: the lock is released and nothing more is saved.
    void release();

    QString path() const { return m_path; }
    // Where the bytes go: path with its links followed.
    QString target() const { return m_target; }
    // Where the versions are kept: beside the file, or in place in the user's folder; known once
    // the file is claimed.
    VersionShelf versions() const { return m_versions; }

private:
    std::optional<PrizeFileError> openInstead(const PrizeTable &table, const QString &cannot);
    SaveOutcome replace(const PrizeFileText &text, bool keepsOutsideVersion);
    SaveOutcome overwrite(const PrizeFileText &text, bool keepsOutsideVersion);
    bool fileLacksRecordsOf(const PrizeTable &table) const;
    // What a save writes where another program's version is at the name: its records merged
    // with table, told in outcome; inFile where that is the version as it is, which stays. None
    // where it does not read as a whole table, or the run's records could not be kept before the
    // merge took some of them away: then table is written.
    struct Merged
    {
        PrizeTable table;
        bool inFile = false;
    };
    std::optional<Merged> mergeOutside(const PrizeTable &table, SaveOutcome &outcome);
    void keepOpeningVersion(const PrizeFileText &text, SaveOutcome &outcome);
    // Where another program's bytes went: a version, or (notKept) a temporary copy.
    struct KeptOthers
    {
        QString path;
        std::optional<SystemError> notKept;
    };
    std::optional<KeptOthers> keepOutsideVersion(SaveOutcome &outcome);
    KeptOthers keepOthers(const QByteArray &bytes, QStringList &notes, QStringList &details);
    void noteWhereKept(const QString &path, QStringList &notes);
    void followMovedFolder(SaveOutcome &outcome);
    PrizeFileError inUse(const WriterLock::Holder &holder) const;
    PrizeFileError notSaved(const QString &cause) const;
    // The file is written, but the flush of its folder failed, for cause.
    PrizeFileError notFlushed(const QString &cause) const;
    // The newest whole version, where the refusal is for the file itself and not for reading it.
    std::optional<KeptVersion> versionToPutBack(const PrizeFileError &error) const;
    // error with the remedy of putting version back, where there is one.
    PrizeFileError withRemedy(PrizeFileError error,
                              const std::optional<KeptVersion> &version) const;
    std::optional<KeptVersion> newestWholeVersion() const;
    QString shownName(const QString &file) const;

    QString m_path;
    QString m_target;
    WriterLock m_lock;
    InPlaceJournal m_journal;
    VersionShelf m_versions;
    // The folder the file is in, open, to follow it when it is moved.
    int m_folder = -1;
    std::optional<Leftover> m_leftover;
    QStringList m_startNotes;
    bool m_loaded = false;
    std::optional<KeptVersion> m_rescue;
    // The bytes as they were read, kept as a version (Opened) by the first save that changes them.
    QByteArray m_openingBytes;
    bool m_openingVersionKept = false;
    bool m_openingVersionFailureTold = false;
    // The last save replaced the file, but its folder could not be flushed.
    bool m_folderUnsynced = false;
    // In place: a failed save left a part of it in the file, and could not put the old bytes back;
    // those bytes, for the journal of the next save.
    std::optional<QByteArray> m_partOverBytes;
    // What this run last read or wrote: the table, none for a file that held no table.
    FileStamp m_stamp;
    std::optional<PrizeTable> m_stampedTable;
    // The file as noticeOutsideChange() last looked at it, and the bytes of the last version it
    // kept, and where.
    std::optional<FileStamp> m_looked;
    QByteArray m_noticedHash;
    KeptOthers m_noticed;
    // A version went to the user's own folder, and the user has been told.
    bool m_toldVersionsAtHome = false;
};

} // namespace tessaron
