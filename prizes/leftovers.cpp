/*
 * Deletes the files that unfinished saves of the target and of its backup left in the target's
 * folder, and returns at most one of the target's leftovers to offer back. A name matches only if
 * it is exactly DurableFile's prefix followed by six ASCII letters or digits.
 */
#include "prizes/leftovers.h"

#include "prizes/durablefile.h"
#include "prizes/prizefile.h"
#include "prizes/prizetable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace tessaron {

namespace {

// The random part that DurableFile adds to the prefix.
constexpr int SuffixLength = 6;

bool isLeftoverName(const QString &name, const QString &prefix)
{
    // For target Data.ini the prefix is "Data.ini.tessaron-", 18 characters long, so only a
    // 24-character name starting with it can match.
    if (name.size() != prefix.size() + SuffixLength || !name.startsWith(prefix))
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return false;
    }
    return true;
}

// Nanoseconds since the epoch, or -1 for a file that is not there.
qint64 modifiedAt(const QString &path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // Whole nanoseconds, so two saves made within the same second still order correctly.
    return qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
}

bool readsAsTable(const QString &path)
{
    PrizeTable table;
    return !PrizeFile::load(path, table);
}

} // namespace

std::optional<Leftover> tidyLeftovers(const QString &target, const QString &backup)
{
    const QFileInfo targetInfo(target);
    const QString savePrefix = QFileInfo(DurableFile::temporaryPrefix(target)).fileName();
    const QString backupPrefix = QFileInfo(DurableFile::temporaryPrefix(backup)).fileName();
    // This is -1 when the target is missing, so any leftover that loads counts as newer than it.
    const qint64 targetModified = modifiedAt(target);

    std::optional<Leftover> newest;
    qint64 newestModified = -1;
    // Every name is checked below: a name filter here would only add a regular expression to the
    // start.
    const auto entries = targetInfo.dir().entryInfoList(QDir::Files | QDir::Hidden | QDir::System
                                                        | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        const bool ofSave = isLeftoverName(entry.fileName(), savePrefix);
        if (!ofSave && !isLeftoverName(entry.fileName(), backupPrefix))
            continue;
        const qint64 modified = modifiedAt(path);
        // A backup leftover always fails this test and is removed. A save leftover is removed too
        // if it is not newer than both the target and the best one so far, or if it does not load;
        // a tie with the best one so far loses.
        if (ofSave && modified > targetModified && modified > newestModified
            && readsAsTable(path)) {
            // A newer candidate replaces the one kept so far, which is deleted, so at most one
            // leftover survives the loop.
            if (newest)
                QFile::remove(newest->path);
            newest = Leftover {path, entry.lastModified()};
            newestModified = modified;
        } else {
            QFile::remove(path);
        }
    }
    return newest;
}

} // namespace tessaron
