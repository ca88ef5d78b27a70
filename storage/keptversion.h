#pragma once

#include "format/prizetable.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tessaron {

// One version of the prize file that this program (or an earlier version of it) kept: a whole
// prize file, in Shift_JIS as the earlier Windows program wrote it, that opens as Data.ini; or,
// of the kind Damaged, the bytes of a file that could not be read, as they were.
//
// The versions of today stand in a folder of their own (VersionShelf), each named by its kind and
// the time it was kept: "opened-20261213-101500.ini", and "-2", "-3" … before ".ini" for another
// of the same second. Earlier versions of the program kept them beside the file, under names that
// are still found: "Data.ini.tessaron-bak" and "Data.ini.bak" (the backup), and
// "Data.ini.changed-20261213-101500", ".pending-…" and ".replaced-…". A sync tool's conflict copy
// stands beside the file under the tool's name for it (conflictCopyName()) until it is brought in,
// and then in the folder: "conflict-20261213-101500.ini".
struct KeptVersion
{
    enum class Kind {
        // The file as a run read it, kept at the run's first change: the records before it.
        Opened,
        // Another program's version, found at the file's name while a run held it.
        Changed,
        // A file that could not be read, set aside when the user opened an earlier version.
        Damaged,
        // The records as they were when the user put a kept version in their place.
        BeforeRestore,
        // The records as they were before another program's changes that took some of their
        // prizes away, or changed their counts, were merged into them.
        BeforeMerge,
        // A save of this program that a crash cut off before it took the file's place, and that
        // the user did not take back.
        Unfinished,
        // The file as it was when the user took back such a save instead.
        Replaced,
        // "Data.ini.bak": the backup of earlier versions of the program, or the user's own copy.
        Backup,
        // The side a sync tool set aside when both machines that share the file changed it.
        ConflictCopy,
    };

    QString path;
    Kind kind = Kind::Opened;
    // When it was kept, to the second, by the clock of the machine that kept it.
    QDateTime time;
    // Of the versions kept in the same second: 1 for the first, 2 for "-2" …
    int number = 1;
    // When its file was last written, in nanoseconds since the epoch, where it is known (0 where
    // not): of versions of the same second, the one written later is the newer.
    qint64 modified = 0;
    // Its file's size in bytes, and the file itself (its inode: names linked to one file of a
    // folder share it), as listing the folder found them; 0 where not known. With modified, they
    // tell that a file at the same path is another than was read before.
    qint64 size = 0;
    quint64 inode = 0;

    // "opened", "changed", "damaged", "before-restore", "before-merge", "pending", "replaced",
    // "backup", "conflict": the part of a name that tells the kind.
    static QString nameOf(Kind kind);
    // The order of versions newest first: by time, then by the number of the same second, then by
    // when their files were written.
    static bool isNewer(const KeptVersion &one, const KeptVersion &other);

    // The version's records, read from its file, never through a link at its name; none for a
    // damaged one, or one that does not read as a whole table (any more).
    std::optional<PrizeTable> read() const;

    // The file name a version of kind kept at when takes in the folder, before "-N" and the
    // suffix ".ini":
    //     Kind::Opened, 2026-12-13 10:15:00 -> "opened-20261213-101500"
    static QString stemOf(Kind kind, const QDateTime &when);
    static QString suffix() { return QStringLiteral(".ini"); }
    // The version a file name of the folder names; none for any other name:
    //     "changed-20261213-101500-2.ini" -> Kind::Changed, 2026-12-13 10:15:00
    //     "notes.txt", "opened-2026.ini"   -> none
    static std::optional<KeptVersion> ofFileName(const QString &folder, const QString &fileName);
    // The version of target that a file beside it is under the names of earlier versions of the
    // program; its time is the file's own where the name gives none ("Data.ini.bak").
    static std::optional<KeptVersion> ofEarlierName(const QString &target, const QString &path);
    // The conflict copy of target that a file beside it is by its name; its time is the one the
    // name tells, the file's own where it tells less (ConflictCopyName::timeOfCopy()).
    static std::optional<KeptVersion> ofConflictCopy(const QString &target, const QString &path);
    // Whether it lies in the folder of target, rather than in a folder of versions.
    bool liesBeside(const QString &target) const;
};

} // namespace tessaron
