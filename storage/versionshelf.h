#pragma once

#include "format/textpieces.h"
#include "storage/durablefile.h"
#include "storage/keptversion.h"
#include "storage/systemerror.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <variant>

namespace tessaron {

// The folder where the versions of one prize file are kept (KeptVersion), and what keeps them
// there. Beside the file it is "<file>.versions" ("Data.ini.versions/"), made when the first
// version is kept, as private as the file and owned as it is, its versions too; where the file's
// folder lets no file be made (saves in place) it is the user's folder of the file
// (usersFolderOf()).
//
// The folder beside the file is used only when it is a folder of the user's, or of the file's
// owner, and never through a link: another user who can write in a shared folder could otherwise
// have it lead to a folder of this user's, or read and remove the versions. It is opened once for
// each keeping, and everything in it is reached through that open folder. Where it cannot be used
// (a link, another user's folder, a file at its name, a disk that refuses it), versions go to the
// user's folder of the file instead, and list() finds them in both.
//
// A version is written as a new file that replaces nothing, flushed to the disk before it takes
// its name, so that a power loss leaves it whole or not there. Bytes that the folder holds already
// are kept once: kept again as the same kind, the version stays as it was first kept; as another
// kind, a name of its own leads to the same file. Each version keeps the kind and the time of the
// event that made it.
// After each keeping, the versions that KeepingRule lets go are removed, but for another program's
// version (Changed) that holds a prize no other file holds: the prize file, or a version that
// stays. Such a version counts toward the rule's bound in bytes, which older versions then make
// room for; where the versions that must stay take more, the folder does. Only files this program
// made are removed (regular files of the versions' owner, in the folder it opened); nothing else in
// the folder, and nothing beside the file.
//
// Sync tools' conflict copies beside the file are versions too, listed where they lie until one is
// moved into the folder (move()). As what another user puts beside the file is never taken, only
// regular files of the user's or the file owner's count, never a link.
//
// Neither keeping reads every version again: each version's hash is kept beside its bytes
// (VersionHash), so that of the versions of the bytes' size only one whose hash is theirs is read,
// to be sure; and the prizes each file held when it was last read are remembered for the run, by
// every copy of the shelf, for as long as it is the same file of the same size and times
// (FileStamp).
class VersionShelf
{
public:
    // Why the folder beside the file is not used.
    enum class Refusal {
        Link, // a symbolic link stands at its name
        NotAFolder, // a file, or anything but a folder
        OthersFolder, // a folder of a user who is neither this one nor the file's owner
    };

    // The versions of target (the prize file, its links followed) beside it.
    static VersionShelf besideFile(const QString &target);
    // The versions of target in the user's folder of it alone, for saves in place.
    static VersionShelf inUsersFolder(const QString &target);
    // The user's own folder for target, "$XDG_DATA_HOME/tessaron/in-place/<hash of its path>/".
    static QString usersFolderOf(const QString &target);

    QString target() const { return m_target; }
    // Where versions go first.
    QString folder() const { return m_folder; }
    // Where a version goes now, as far as can be told before keeping it: folder(), or the user's
    // own folder where the folder beside the file is refused.
    QString folderInUse() const;
    // Every folder versions are kept in, the first one first.
    QStringList folders() const;

    // Keeps bytes as a version of kind, kept at when; returns its path (that of the version of
    // another kind, where one holds the bytes already).
    std::variant<QString, SystemError> keep(KeptVersion::Kind kind, const TextPieces &bytes,
                                            const QDateTime &when
                                            = QDateTime::currentDateTime()) const;
    // Moves the file at from into the folder as a version of kind, kept at when; returns its path.
    // A file whose bytes the folder holds already goes. Only a regular file of the user's or the
    // file owner's is moved: a link is refused (ELOOP), as is another user's file (EPERM).
    std::variant<QString, SystemError> move(KeptVersion::Kind kind, const QString &from,
                                            const QDateTime &when) const;

    // Every version: those of the folders, and those beside target under the names of earlier
    // versions of the program (which stay where they are) and of sync tools' conflict copies;
    // newest first. Links, and files of another user, are none.
    QList<KeptVersion> list() const;
    // The sync tools' conflict copies that lie beside target, newest first.
    QList<KeptVersion> conflictCopies() const;
    // Removes what a keeping cut off left in the folders: its new file, never named as a version.
    void tidy() const;
    // Why the folder beside the file, where something stands at its name, is not used.
    std::optional<Refusal> besideRefusal() const;

private:
    struct Owners;
    class Folder;
    class PrizesRead;

    VersionShelf(const QString &target, const QString &folder, bool besideFile);

    template <typename Keeping>
    std::variant<QString, SystemError> keepInFolders(Keeping keeping) const;
    std::variant<Folder, SystemError> open(const QString &path, bool make) const;
    QList<KeptVersion> versionsIn(const Folder &folder) const;
    QList<KeptVersion> besideTarget(bool withEarlierNames) const;
    std::optional<KeptVersion> holding(const Folder &folder, const TextPieces &bytes,
                                       const QByteArray &hash) const;
    void rememberKept(const Folder &folder, const std::variant<QString, SystemError> &kept,
                      const std::optional<KeptVersion> &same, const QByteArray &hash) const;
    std::variant<QString, SystemError> placeNew(const Folder &folder, KeptVersion::Kind kind,
                                                const QDateTime &when,
                                                const TextPieces &bytes) const;
    std::variant<QString, SystemError> keepAgain(const Folder &folder, const KeptVersion &kept,
                                                 KeptVersion::Kind kind, const QDateTime &when,
                                                 const TextPieces &bytes) const;
    std::optional<FileOwner> ownerOfVersions() const;
    Owners ownersNow() const;
    void letGoOfOldVersions(const Folder &folder) const;
    QSet<QString> lastHoldersOfPrizes(const Folder &folder, const QList<KeptVersion> &all,
                                      const QList<KeptVersion> &lettingGo) const;
    void remove(const Folder &folder, const QString &path) const;

    QString m_target;
    QString m_folder;
    bool m_besideFile = true;
    std::shared_ptr<PrizesRead> m_prizesRead;
};

} // namespace tessaron
