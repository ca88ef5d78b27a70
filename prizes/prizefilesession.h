#pragma once

#include "prizes/filestamp.h"
#include "prizes/leftovers.h"
#include "prizes/prizefileerror.h"
#include "prizes/prizetable.h"
#include "prizes/writerlock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaron {

class PrizeFileText;

// One run's hold on the prize file: the only road by which a run reads and writes it.
//
// - One writer: the file is claimed for the run (WriterLock); another copy is refused.
// - Saves are durable (DurableFile): the file always holds the old table or the new one.
// - Nobody else's changes are overwritten: the file is stamped (FileStamp) whenever it is read or
//   written. If it holds other bytes at the next save, that version is first kept beside it as
//   "Data.ini.changed-YYYYMMDD-HHMMSS"; a save with nothing new of this run leaves it alone.
// - Nothing is written while the table is what the file was last read or written as: a run that
//   changes nothing, or undoes its changes, leaves the file as it is, whatever it holds.
// - A backup: the first save that changes the file's bytes in any way keeps the file as it was
//   when it was read as "Data.ini.tessaron-bak" (one generation), a name no one else's file has;
//   so a run that changes nothing never replaces the backup, and a user's "Data.ini.bak" is theirs.
// - A folder that lets no file be made (but the file is writable) is saved in place, with no
//   backup and no copies beside the file.
// A symbolic link is followed: the target is written, and everything goes beside it.
class PrizeFileSession
{
public:
    struct SaveOutcome
    {
        // Why nothing was saved: the full message, and the cause alone for a short note.
        std::optional<PrizeFileError> failure;
        QString cause;
        // What the user should know of a save that went through, one short note each.
        QStringList notes;
    };

    // path: the prize file as the user names it, "Data.ini".
    explicit PrizeFileSession(const QString &path);

    // Takes the file for this run and tidies what unfinished saves left beside it. Returns what
    // ends the run: another copy of the program has the file (InUse), the path names no file
    // (NotAFile: nothing is locked, opened or made beside it then), or something that is no lock
    // stands at the lock's name (ForeignLock). Nothing here waits, whatever stands at the path.
    std::optional<PrizeFileError> claim();
    // An unfinished save newer than the file, found by claim(), for the user to take back.
    std::optional<Leftover> leftover() const { return m_leftover; }
    // Makes the leftover the prize file, or removes it.
    std::optional<PrizeFileError> takeBackLeftover();
    void dropLeftover();
    // What the user should know before the first change: that saves write over the file in place,
    // or that they cannot write it at all.
    std::optional<QString> startNote() const;

    // Reads the table (PrizeFile::load) and stamps the bytes it came from. A file that is missing,
    // too large or damaged is refused with a remedy where there is one: the newest of the backup
    // and the kept versions beside it that reads as a whole table, to put back (claim() does the
    // same for a path that names no file):
    //     "Data.ini の 3 行目（記録 2）: 景品名の欄が空です。…
    //
    //      ファイルを直すか、Data.ini.tessaron-bak（2026/12/12 10:00 の状態）を Data.ini
    //      に戻せば開けます"
    std::optional<PrizeFileError> load(PrizeTable &table);
    // Writes table, but only after a load: a file that could not be read is never written.
    SaveOutcome save(const PrizeTable &table);
    // Ends the run's hold: the lock is released and nothing more is saved.
    void release();

    QString path() const { return m_path; }
    // Where the bytes go: path with its links followed.
    QString target() const { return m_target; }
    QString backupPath() const { return m_target + QStringLiteral(".tessaron-bak"); }

private:
    SaveOutcome replace(const PrizeFileText &text, FileStamp::Change change);
    SaveOutcome overwrite(const PrizeFileText &text, FileStamp::Change change);
    void keepBackup(SaveOutcome &outcome);
    std::optional<QString> keepChanged(const QString &from, bool move);
    PrizeFileError notSaved(const QString &cause) const;
    PrizeFileError withRemedy(PrizeFileError error) const;
    QString shownName(const QString &file) const;

    QString m_path;
    QString m_target;
    WriterLock m_lock;
    std::optional<Leftover> m_leftover;
    bool m_loaded = false;
    // The bytes as they were read, for the backup.
    QByteArray m_openingBytes;
    bool m_backupKept = false;
    bool m_backupFailureTold = false;
    // What this run last read or wrote.
    FileStamp m_stamp;
    PrizeTable m_stampedTable;
};

} // namespace tessaron
