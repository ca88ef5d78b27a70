#include "storage/leftovers.h"

#include "format/prizetable.h"
#include "storage/durablefile.h"
#include "storage/filestamp.h"
#include "storage/fileuser.h"
#include "storage/prizefile.h"
#include "storage/versionshelf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaron {

namespace {

constexpr int PartLength = 6;

bool isLetterOrDigit(QChar c)
{
    return c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Six letters and digits from the first 35 bits of a hash.
QString partOf(const QByteArray &hash)
{
    static const char characters[]
        = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    quint64 bits = 0;
    for (int i = 0; i < 5 && i < hash.size(); ++i)
        bits = (bits << 8) | quint8(hash.at(i));
    bits >>= 5;
    QString part;
    for (int i = 0; i < PartLength; ++i) {
        part += QLatin1Char(characters[bits % 62]);
        bits /= 62;
    }
    return part;
}

// The text after prefix when it is count parts of six letters and digits joined by '-'.
std::optional<QStringList> partsAfter(const QString &name, const QString &prefix, int count)
{
    const qsizetype length = count * PartLength + (count - 1);
    if (name.size() != prefix.size() + length || !name.startsWith(prefix))
        return std::nullopt;
    const QStringList parts = name.mid(prefix.size()).split(QLatin1Char('-'));
    if (parts.size() != count)
        return std::nullopt;
    for (const QString &part : parts) {
        if (part.size() != PartLength || !std::all_of(part.begin(), part.end(), isLetterOrDigit))
            return std::nullopt;
    }
    return parts;
}

// A leftover of a copy beside target (its backup, a version):
// "<target>.<anything>.tessaron-XXXXXX".
bool isCopysLeftover(const QString &name, const QString &targetName)
{
    const QString marker = QStringLiteral(".tessaron-");
    const qsizetype at = name.size() - PartLength - marker.size();
    return name.startsWith(targetName + QLatin1Char('.')) && at > targetName.size()
        && name.mid(at, marker.size()) == marker
        && partsAfter(name, name.left(at + marker.size()), 1).has_value();
}

// Nanoseconds since the epoch, or -1 for a file that is not there.
qint64 modifiedAt(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

// What a file's bytes give a save's name: the part of their hash, and that of the hash earlier
// versions of the program named their saves by (SHA-256), so that the leftovers of either are told
// alike. Empty for a file that cannot be read, which no name holds.
struct BytesParts
{
    QString part;
    QString earlierPart;

    static BytesParts ofFile(const QString &path)
    {
        const auto reading = FileStamp::read(path);
        const auto *read = std::get_if<FileStamp::Reading>(&reading);
        if (!read)
            return {};
        return {partOf(read->stamp.hash()), partOf(FileStamp::earlierHashOf({read->bytes}))};
    }
    // Whether a name's part is of these bytes.
    bool inName(const QString &namePart) const
    {
        return !part.isEmpty() && (namePart == part || namePart == earlierPart);
    }
    bool sameBytes(const BytesParts &other) const { return part == other.part; }
};

bool readsAsTable(const QString &path)
{
    PrizeTable table;
    return !PrizeFile::load(path, table);
}

// Whether the file at path reads as a table that holds at least one prize: a blank table is a file
// this program made for a start, no one's records.
bool holdsRecords(const QString &path)
{
    PrizeTable table;
    return !PrizeFile::load(path, table) && table.holdsAPrize();
}

// Whether this user may rename the file at path: a folder with the sticky bit (a shared one, as
// /tmp) lets only the file's or the folder's owner move a file.
bool canMove(const QString &path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    struct stat file = {};
    struct stat folderStatus = {};
    if (::lstat(QFile::encodeName(path).constData(), &file) != 0
        || ::stat(folder.constData(), &folderStatus) != 0
        || ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0) {
        return false;
    }
    const uid_t user = fileUser();
    return !(folderStatus.st_mode & S_ISVTX) || user == 0 || file.st_uid == user
        || folderStatus.st_uid == user;
}

} // namespace

QString saveTag(const QByteArray &writtenHash, const QByteArray &replacedHash)
{
    return partOf(writtenHash) + QLatin1Char('-') + partOf(replacedHash);
}

Tidied tidyLeftovers(const QString &target, const VersionShelf &versions)
{
    const QFileInfo targetInfo(target);
    const QString savePrefix = QFileInfo(DurableFile::temporaryPrefix(target)).fileName();
    // Only what this user, or the file's owner (for whom root saves), made is this program's: a
    // file of another user's under such a name is left as it is, never offered, moved or removed.
    const auto owner = FileOwner::of(target);
    const auto isOurs = [&](const QFileInfo &entry) {
        return entry.ownerId() == fileUser() || (owner && entry.ownerId() == owner->user);
    };
    const qint64 targetModified = modifiedAt(target);
    // Read only when a save's leftover is there to tell: most starts find none.
    std::optional<BytesParts> targetPartsRead;
    const auto targetParts = [&] {
        if (!targetPartsRead)
            targetPartsRead = BytesParts::ofFile(target);
        return *targetPartsRead;
    };

    Tidied tidied;
    qint64 offeredModified = -1;
    const auto offer = [&](const QFileInfo &entry, qint64 modified) {
        if (tidied.offered)
            QFile::remove(tidied.offered->path);
        tidied.offered = Leftover {entry.absoluteFilePath(), entry.lastModified()};
        offeredModified = modified;
    };
    const auto keep = [&](const QFileInfo &entry, KeptVersion::Kind kind) {
        const auto kept = versions.move(kind, entry.absoluteFilePath(), entry.lastModified());
        if (const auto *name = std::get_if<QString>(&kept)) {
            (kind == KeptVersion::Kind::Changed ? tidied.keptChanged : tidied.keptPending)
                << QFileInfo(*name).fileName();
        }
    };

    // Every name is checked below: a name filter here would only add a regular expression to the
    // start.
    const auto entries = targetInfo.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System
                                                        | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        if (!isOurs(entry))
            continue;
        const QString path = entry.absoluteFilePath();
        const qint64 modified = modifiedAt(path);
        if (const auto parts = partsAfter(entry.fileName(), savePrefix, 2)) {
            const BytesParts bytes = BytesParts::ofFile(path);
            if (bytes.inName(parts->at(0)) && !bytes.sameBytes(targetParts())
                && modified > targetModified && modified > offeredModified) {
                // A file that cannot be moved is not offered to be.
                if (canMove(path))
                    offer(entry, modified);
            } else if (!bytes.inName(parts->at(0)) && !bytes.inName(parts->at(1))
                       && targetParts().inName(parts->at(0)) && readsAsTable(path)) {
                keep(entry, KeptVersion::Kind::Changed);
            } else {
                QFile::remove(path);
            }
        } else if (partsAfter(entry.fileName(), savePrefix, 1)) {
            if (modified > targetModified && holdsRecords(path))
                keep(entry, KeptVersion::Kind::Unfinished);
            else
                QFile::remove(path);
        } else if (isCopysLeftover(entry.fileName(), targetInfo.fileName())) {
            QFile::remove(path);
        }
    }
    return tidied;
}

} // namespace tessaron
