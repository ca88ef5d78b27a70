#pragma once

#include "prizes/durablefile.h"
#include "prizes/keptversion.h"
#include "prizes/systemerror.h"
#include "prizes/textpieces.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <variant>

namespace tessaron {

// The folder where the versions of one prize file are kept (KeptVersion), and what keeps them
// there. Beside the file it is "<file>.versions" ("Data.ini.versions/"), made when the first
// version is kept, as private as the file and owned as it is, its versions too; where the file's
// folder lets no file be made (saves in place) it is a folder of the user's own.
//
// A version is written as a new file that replaces nothing, flushed to the disk before it takes
// its name, so that a power loss leaves it whole or not there. Bytes that the folder holds already
// are kept once: the version that holds them keeps the kind it was first kept as, and is renamed
// for the time of the newer keeping.
// After each keeping, the versions that KeepingRule lets go are removed; nothing else in the
// folder is ever removed, and nothing beside the file.
class VersionShelf
{
public:
    // The versions of target (the prize file, its links followed) beside it.
    static VersionShelf besideFile(const QString &target);
    // The versions of target in folder, one of the user's own.
    static VersionShelf inUsersFolder(const QString &target, const QString &folder);

    QString target() const { return m_target; }
    QString folder() const { return m_folder; }

    // Keeps bytes as a version of kind, kept at when; returns its path (that of the version of
    // another kind, where one holds the bytes already).
    std::variant<QString, SystemError> keep(KeptVersion::Kind kind, const TextPieces &bytes,
                                            const QDateTime &when
                                            = QDateTime::currentDateTime()) const;
    // Moves the file at from into the folder as a version of kind, kept at when; returns its path.
    // A file whose bytes the folder holds already goes.
    std::variant<QString, SystemError> move(KeptVersion::Kind kind, const QString &from,
                                            const QDateTime &when) const;

    // Every version: those of the folder, and those beside target under the names of earlier
    // versions of the program (which stay where they are); newest first.
    QList<KeptVersion> list() const;
    // Removes what a keeping cut off left in the folder: its new file, never named as a version.
    void tidy() const;

private:
    VersionShelf(const QString &target, const QString &folder, bool besideFile);

    std::optional<SystemError> makeFolder() const;
    QList<KeptVersion> folderVersions() const;
    std::optional<KeptVersion> holding(const TextPieces &bytes) const;
    std::variant<QString, SystemError> renameKept(const KeptVersion &kept,
                                                  const QDateTime &when) const;
    std::optional<FileOwner> ownerOfVersions() const;
    void letGoOfOldVersions() const;

    QString m_target;
    QString m_folder;
    bool m_besideFile = true;
};

} // namespace tessaron
