#include "storage/prizefilesession.h"

#include "format/prizefileformat.h"
#include "format/prizefiletext.h"
#include "format/utf8names.h"
#include "storage/durablefile.h"
#include "storage/fileuser.h"
#include "storage/freename.h"
#include "storage/prizefile.h"
#include "storage/sessionnotes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaron {

namespace {

// The file a path names, its symbolic links followed, also where the last one leads nowhere yet.
QString followLinks(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    QString followed = QFileInfo(path).absoluteFilePath();
    for (int hops = 0; hops < 40 && QFileInfo(followed).isSymLink(); ++hops)
        followed = QFileInfo(followed).symLinkTarget();
    return followed;
}

QString pathOfOpen(int fd)
{
    return QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(fd)).symLinkTarget();
}

} // namespace

PrizeFileSession::PrizeFileSession(const QString &path)
    : m_path(path)
    , m_target(followLinks(path))
    , m_lock(m_target)
    , m_journal(m_target)
    , m_versions(VersionShelf::besideFile(m_target))
{ }

PrizeFileSession::~PrizeFileSession()
{
    release();
}

std::optional<PrizeFileError> PrizeFileSession::claim()
{
    // Before anything is locked or made beside it: a link to a device would put the lock in /dev.
    if (auto refusal = PrizeFile::notAFile(m_path))
        return withRemedy(*refusal, versionToPutBack(*refusal));
    if (const auto holder = m_lock.acquire())
        return inUse(*holder);
    if (const auto error = m_lock.lockFileError()) {
        const QString lock = m_target + QStringLiteral(".lock");
        return PrizeFileError(
            PrizeFileError::Kind::NoLock, m_path,
            QStringLiteral("ロックファイル %1 を作れません：%2（%3）。二つの"
                           "ウインドウで同じ記録を書き換えないよう、開かずに終わり"
                           "ます。空きを作るなどしてから開き直してください")
                .arg(shownName(lock), error->text(), whereIs(lock)));
    }
    m_folder = ::open(QFile::encodeName(QFileInfo(m_target).absolutePath()).constData(),
                      O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (const auto error = m_lock.sayingError();
        error && (error->number == ENOSPC || error->number == EDQUOT)) {
        m_startNotes << diskFullNote();
    }
    if (!m_lock.foreignLock().isEmpty())
        m_startNotes << foreignLockNote(shownName(m_lock.foreignLock()));
    if (m_lock.way() == WriterLock::Way::InPlace)
        m_versions = m_journal.versions();
    if (const auto refusal = m_versions.besideRefusal()) {
        m_startNotes << versionsFolderRefusedNote(QFileInfo(m_versions.folder()).fileName(),
                                                  *refusal);
        m_toldVersionsAtHome = true;
    }
    m_versions.tidy();
    if (m_lock.way() == WriterLock::Way::LockFile) {
        const Tidied tidied = tidyLeftovers(m_target, m_versions);
        m_leftover = tidied.offered;
        for (const QString &kept : tidied.keptChanged)
            m_startNotes << keptChangedNote(kept);
        for (const QString &kept : tidied.keptPending)
            m_startNotes << keptUnfinishedNote(kept);
    } else if (m_lock.file() >= 0 && !m_lock.inPlaceError()) {
        switch (m_journal.recover(m_lock.file())) {
        case InPlaceJournal::Recovery::Finished:
            m_startNotes << finishedSaveNote();
            break;
        case InPlaceJournal::Recovery::Kept:
            m_startNotes << keptUnfinishedNote(m_journal.folder());
            break;
        case InPlaceJournal::Recovery::Failed:
            m_startNotes << cannotWriteNote(
                QFileInfo(m_path).fileName(),
                QStringLiteral("途中で止まった保存を書き終えられません"));
            break;
        case InPlaceJournal::Recovery::None:
            break;
        }
    }
    return std::nullopt;
}

PrizeFileError PrizeFileSession::inUse(const WriterLock::Holder &holder) const
{
    QStringList about;
    if (!holder.host.isEmpty())
        about << QStringLiteral("コンピューター %1").arg(holder.host);
    if (holder.pid != 0)
        about << QStringLiteral("プロセス番号 %1").arg(holder.pid);
    // Anyone may hold a lock: a process is called this program only where its name says so.
    if (!holder.isThisProgram() && !holder.program.isEmpty())
        about << QStringLiteral("名前 %1").arg(holder.program);
    if (!holder.user.isEmpty())
        about << QStringLiteral("ユーザー %1").arg(holder.user);
    const QString detail = about.isEmpty()
        ? QString()
        : QStringLiteral("（%1）").arg(about.join(QStringLiteral("、")));
    const QString keptOut = QStringLiteral(
        "二つのウインドウで同じ記録を書き換えないよう、こちらは開かずに終わります");
    const QString reason = holder.isThisProgram()
        ? QStringLiteral("すでにほかの Tessaron%1が開いています。そのウインドウを前に出します。%2")
              .arg(detail, keptOut)
        : QStringLiteral("ほかのプロセス%1が %2 のロックを持っています。%3")
              .arg(detail, shownName(holder.lockedFile.isEmpty() ? m_target : holder.lockedFile),
                   keptOut);
    PrizeFileError error(PrizeFileError::Kind::InUse, m_path, reason);
    // The lock is the kernel's: it is held only while that process lives.
    if (holder.pid != 0 && holder.host.isEmpty()) {
        error.setRemedy(
            QStringLiteral("そのウインドウが見当たらなければ、端末で「ps -p %1 -o user,args」と"
                           "打つと、そのプロセスが何かが分かります。ほかのデスクトップや"
                           "ユーザーで開いていることがあります。そのプロセスが終われば開けます")
                .arg(holder.pid));
    } else if (!holder.host.isEmpty()) {
        error.setRemedy(
            QStringLiteral("%1 で開いているか確かめてください。そちらを閉じれば開けます")
                .arg(holder.host));
    }
    return error;
}

std::optional<PrizeFileError> PrizeFileSession::takeBackLeftover()
{
    if (!m_leftover)
        return std::nullopt;
    // What stands at the file's name now is kept first, as a version of its own.
    const auto current = FileStamp::bytesAt(m_target);
    if (current) {
        const auto kept = m_versions.keep(KeptVersion::Kind::Replaced, {*current},
                                          QFileInfo(m_target).lastModified());
        if (const auto *error = std::get_if<SystemError>(&kept))
            return notSaved(error->text());
    }
    // The leftover is a whole file, flushed before the save that left it would have swapped it in.
    const QByteArray from = QFile::encodeName(m_leftover->path);
    if (::rename(from.constData(), QFile::encodeName(m_target).constData()) != 0)
        return notSaved(SystemError {errno}.text());
    DurableFile::syncFolderOf(m_target);
    m_leftover.reset();
    return std::nullopt;
}

void PrizeFileSession::dropLeftover()
{
    if (m_leftover)
        m_versions.move(KeptVersion::Kind::Unfinished, m_leftover->path, m_leftover->modified);
    m_leftover.reset();
}

std::optional<QString> PrizeFileSession::startNote() const
{
    if (m_lock.way() == WriterLock::Way::InPlace && m_lock.file() >= 0) {
        const QString name = QFileInfo(m_path).fileName();
        if (const auto error = m_lock.inPlaceError())
            return cannotWriteNote(name, error->text());
        if (m_startNotes.isEmpty())
            return inPlaceNote(name);
    }
    if (m_startNotes.isEmpty())
        return std::nullopt;
    return m_startNotes.first();
}

std::optional<PrizeFileError> PrizeFileSession::load(PrizeTable &table)
{
    PrizeTable loaded;
    FileStamp::Reading reading;
    if (const auto failure = PrizeFile::load(m_path, loaded, &reading)) {
        const auto version = versionToPutBack(*failure);
        m_rescue = failure->isFaultOfText() ? version : std::nullopt;
        return withRemedy(*failure, version);
    }
    table = loaded;
    m_openingBytes = std::move(reading.bytes);
    m_stamp = reading.stamp;
    m_stampedTable = std::move(loaded);
    m_loaded = true;
    return std::nullopt;
}

PrizeFileSession::SaveOutcome PrizeFileSession::save(const PrizeTable &table)
{
    if (!m_loaded)
        return {};
    SaveOutcome outcome;
    followMovedFolder(outcome);
    FileStamp::Change change = m_stamp.changeAt(m_target);
    // The part a failed save left in place is this run's own.
    if (m_partOverBytes && FileStamp::isFileAt(m_lock.file(), m_target))
        change = FileStamp::Change::Unchanged;
    if (change != FileStamp::Change::Missing && m_stampedTable && table == *m_stampedTable) {
        if (change == FileStamp::Change::Unchanged) {
            if (m_folderUnsynced) {
                if (const auto error = DurableFile::syncFolderOf(m_target)) {
                    outcome.cause = error->text();
                    outcome.failure = notFlushed(outcome.cause);
                    return outcome;
                }
                m_folderUnsynced = false;
            }
            return outcome;
        }
        // Another program's version that holds every record of this run's loses nothing by
        // staying as it is.
        if (!fileLacksRecordsOf(table))
            return outcome;
    }
    PrizeTable written = table;
    if (change == FileStamp::Change::Changed) {
        if (auto merged = mergeOutside(table, outcome)) {
            // The other program's records are the merge: the file holds them as they are.
            if (merged->inFile)
                return outcome;
            written = std::move(merged->table);
        }
    }
    const PrizeFileText text(written);
    const bool keepsOutsideVersion = change == FileStamp::Change::Changed;
    SaveOutcome saved = m_lock.way() == WriterLock::Way::InPlace
        ? overwrite(text, keepsOutsideVersion)
        : replace(text, keepsOutsideVersion);
    // A file in place whose folder could not be flushed holds the table all the same.
    if (!saved.failure || saved.failure->kind() == PrizeFileError::Kind::NotFlushed)
        m_stampedTable = written;
    saved.notes = outcome.notes + saved.notes;
    saved.merged = std::move(outcome.merged);
    return saved;
}

std::optional<PrizeFileSession::Merged> PrizeFileSession::mergeOutside(const PrizeTable &table,
                                                                       SaveOutcome &outcome)
{
    auto reading = FileStamp::read(m_target);
    const auto *read = std::get_if<FileStamp::Reading>(&reading);
    PrizeTable outside;
    if (!read || PrizeFileFormat::decode(read->bytes, outside, m_path))
        return std::nullopt;
    const PrizeMerge merge = mergeRecords(m_stampedTable.value_or(PrizeTable()), outside, table);
    OutsideRecords records {table, merge.table, merge.conflicts, merge.notFitting, {}};
    if (merge.changesWindowsPrizes()) {
        const auto kept
            = m_versions.keep(KeptVersion::Kind::BeforeMerge, PrizeFileText(table).pieces());
        const auto *path = std::get_if<QString>(&kept);
        if (!path)
            return std::nullopt;
        records.keptBefore = *path;
        noteWhereKept(*path, outcome.notes);
        outcome.notes << keptBeforeMergeNote(QFileInfo(*path).fileName());
    }
    // Kept as another program's version, and from now on the file as this run last read it.
    const bool inFile = merge.table == outside;
    if (inFile) {
        const QByteArray toldBefore = m_noticedHash;
        const auto kept = keepOutsideVersion(outcome);
        if (!kept)
            return std::nullopt;
        if (!kept->notKept && m_noticedHash != toldBefore)
            outcome.notes << keptChangedNote(QFileInfo(kept->path).fileName());
        m_stampedTable = outside;
    }
    outcome.merged = std::move(records);
    return Merged {merge.table, inFile};
}

namespace {

// Whether outside lacks any record of table's: a prize, or a prize with its count.
bool lacksRecordsOf(const PrizeTable &outside, const PrizeTable &table)
{
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot) {
            if (table.nameBytes(design, slot).isEmpty())
                continue;
            bool found = false;
            for (int other = 0; other < PrizeTable::SlotCount && !found; ++other) {
                found = outside.nameBytes(design, other) == table.nameBytes(design, slot)
                    && outside.count(design, other) == table.count(design, slot);
            }
            if (!found)
                return true;
        }
    }
    return false;
}

} // namespace

// Whether the file at the name lacks any record of table's.
bool PrizeFileSession::fileLacksRecordsOf(const PrizeTable &table) const
{
    PrizeTable outside;
    return PrizeFile::load(m_target, outside) || lacksRecordsOf(outside, table);
}

void PrizeFileSession::release()
{
    m_loaded = false;
    m_lock.release();
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

PrizeFileSession::SaveOutcome PrizeFileSession::replace(const PrizeFileText &text,
                                                        bool keepsOutsideVersion)
{
    SaveOutcome outcome;
    // A version of another program's kept by this save, to be named in a note; one a look kept
    // was told then.
    QString kept;
    if (keepsOutsideVersion) {
        const QByteArray toldBefore = m_noticedHash;
        const auto keptCopy = keepOutsideVersion(outcome);
        if (!keptCopy) {
            outcome.cause = changedElsewhereCause();
            outcome.failure = notSaved(outcome.cause);
            return outcome;
        }
        if (!keptCopy->notKept && m_noticedHash != toldBefore)
            kept = keptCopy->path;
    }
    keepOpeningVersion(text, outcome);

    // Named by what it writes and what it replaces, so that a crash leaves a file that tells
    // which it is. The bytes are hashed once, for the name and the new file's stamp.
    const QByteArray hash = FileStamp::hashOf(text.pieces());
    const QString tag = saveTag(hash, m_stamp.hash());
    const auto replaced
        = DurableFile::replace(m_target, text.pieces(), FileOwner::of(m_target), tag, hash);
    if (replaced.error) {
        outcome.cause = replaced.error->text();
        outcome.failure = notSaved(outcome.cause);
        return outcome;
    }
    if (!replaced.displaced.isEmpty()) {
        // Changed once more between the look above and the swap: kept all the same.
        if (m_stamp.changeAfterRename(replaced.displaced, replaced.displacedBefore)
            == FileStamp::Change::Unchanged) {
            QFile::remove(replaced.displaced);
        } else {
            const auto moved = m_versions.move(KeptVersion::Kind::Changed, replaced.displaced,
                                               QDateTime::currentDateTime());
            if (const auto *name = std::get_if<QString>(&moved)) {
                kept = *name;
                noteWhereKept(kept, outcome.notes);
            } else {
                // It stays beside the file, whole, under the save's name, which the next start
                // tells as another program's version and keeps.
                outcome.details << othersLeftDetail(
                    shownName(m_target), std::get<SystemError>(moved).text(), replaced.displaced);
            }
        }
    }
    if (!kept.isEmpty())
        outcome.notes << keptChangedNote(QFileInfo(kept).fileName());
    m_stamp = replaced.written.value_or(FileStamp());
    m_folderUnsynced = replaced.folderError.has_value();
    if (replaced.folderError) {
        // The file is in place; only its lasting through a power loss is in doubt.
        outcome.cause = replaced.folderError->text();
        outcome.failure = notFlushed(outcome.cause);
    }
    return outcome;
}

PrizeFileSession::SaveOutcome PrizeFileSession::overwrite(const PrizeFileText &text,
                                                          bool keepsOutsideVersion)
{
    SaveOutcome outcome;
    if (const auto error = m_lock.inPlaceError()) {
        outcome.cause = error->text();
        outcome.failure = notSaved(outcome.cause);
        return outcome;
    }
    // Another program put a new file at the name, which fd does not reach: it is opened and
    // locked in the place of the one before, and kept below before it is written over.
    if (!FileStamp::isFileAt(m_lock.file(), m_target)) {
        if (const auto error = m_lock.reopenInPlace()) {
            outcome.cause = error->text();
            outcome.failure = notSaved(outcome.cause);
            return outcome;
        }
        // What a failed save left was in the file before.
        m_partOverBytes.reset();
        keepsOutsideVersion = true;
    }
    const int fd = m_lock.file();
    const auto current = FileStamp::bytesOf(fd);
    if (!current) {
        outcome.cause = SystemError {EIO}.text();
        outcome.failure = notSaved(outcome.cause);
        return outcome;
    }
    // There is no room beside the file: another program's version is kept in the user's folder,
    // unless a look kept it already.
    const QByteArray currentHash = FileStamp::hashOf({*current});
    if (keepsOutsideVersion && currentHash != m_noticedHash) {
        const auto kept = keepOthers(*current, outcome.notes, outcome.details);
        if (kept.path.isEmpty()) {
            outcome.cause = changedElsewhereCause();
            outcome.failure = notSaved(outcome.cause);
            return outcome;
        }
        m_noticedHash = currentHash;
        m_noticed = kept;
        if (!kept.notKept)
            outcome.notes << keptChangedNote(QFileInfo(kept.path).fileName());
    }
    keepOpeningVersion(text, outcome);
    const QByteArray before = m_partOverBytes.value_or(*current);
    if (const auto error = m_journal.begin({before}, text.pieces())) {
        outcome.cause = error->text();
        outcome.failure = PrizeFileError(
            PrizeFileError::Kind::NotSaved, m_path,
            QStringLiteral("ファイルを保存できません: 失敗したときに元に戻すための控えを %1 "
                           "に書けません：%2（%3）。元のファイルは変わっていません")
                .arg(QDir::toNativeSeparators(m_journal.folder()), outcome.cause, whereIs(m_path)));
        return outcome;
    }
    if (const auto error = DurableFile::overwrite(fd, text.pieces())) {
        outcome.cause = error->text();
        if (!DurableFile::overwrite(fd, {before})) {
            m_journal.end();
            m_partOverBytes.reset();
            m_stamp = FileStamp::ofWritten(fd, FileStamp::hashOf({before})).value_or(FileStamp());
            outcome.failure = notSaved(outcome.cause);
            return outcome;
        }
        // Neither whole: the journal has both for the next save or start.
        m_partOverBytes = before;
        if (const auto now = FileStamp::bytesOf(fd))
            m_stamp = FileStamp::ofWritten(fd, FileStamp::hashOf({*now})).value_or(FileStamp());
        outcome.failure = PrizeFileError(
            PrizeFileError::Kind::NotSaved, m_path,
            QStringLiteral("ファイルを保存できません: %1（%2）。ファイルは書きかけのままです。"
                           "元の内容と新しい内容の控えが %3 にあり、次に保存できたとき"
                           "か次に開くときに、新しい内容で書き終えます")
                .arg(outcome.cause, whereIs(m_path), QDir::toNativeSeparators(m_journal.folder())));
        return outcome;
    }
    m_journal.end();
    m_partOverBytes.reset();
    m_stamp = FileStamp::ofWritten(fd, FileStamp::hashOf(text.pieces())).value_or(FileStamp());
    return outcome;
}

// The file as it was read is kept once, by the first save that writes other bytes.
void PrizeFileSession::keepOpeningVersion(const PrizeFileText &text, SaveOutcome &outcome)
{
    if (m_openingVersionKept || text.isText(m_openingBytes))
        return;
    const auto kept = m_versions.keep(KeptVersion::Kind::Opened, {m_openingBytes});
    if (const auto *error = std::get_if<SystemError>(&kept)) {
        // Said once; the next save tries again.
        if (!m_openingVersionFailureTold)
            outcome.notes << backupFailedNote(error->text());
        m_openingVersionFailureTold = true;
        return;
    }
    noteWhereKept(std::get<QString>(kept), outcome.notes);
    m_openingVersionKept = true;
}

// Another program's bytes, as a version (Changed, or Damaged where they do not read as a whole
// table); where no folder of versions takes them, as a copy in the temporary folder, named in full
// for the error output. The copy is flushed and private to the user, as a version is.
PrizeFileSession::KeptOthers PrizeFileSession::keepOthers(const QByteArray &bytes,
                                                          QStringList &notes, QStringList &details)
{
    PrizeTable table;
    const auto kind = PrizeFileFormat::decode(bytes, table, m_path) ? KeptVersion::Kind::Damaged
                                                                    : KeptVersion::Kind::Changed;
    const auto kept = m_versions.keep(kind, {bytes});
    if (const auto *path = std::get_if<QString>(&kept)) {
        noteWhereKept(*path, notes);
        return {*path, std::nullopt};
    }
    const SystemError error = std::get<SystemError>(kept);
    const QString stem = QDir::tempPath() + QLatin1Char('/') + QFileInfo(m_target).fileName()
        + QLatin1Char('.') + KeptVersion::stemOf(kind, QDateTime::currentDateTime());
    const auto copied = placeAtFreeName(
        stem,
        [&bytes](const QString &name) {
            return DurableFile::create(name, {bytes}, FileOwner {fileUser(), ::getegid(), 0600})
                .error;
        },
        KeptVersion::suffix());
    const auto *copy = std::get_if<QString>(&copied);
    if (!copy)
        return {QString(), error};
    notes << othersCopiedNote(error.text());
    details << othersCopiedDetail(shownName(m_target), error.text(), *copy);
    return {*copy, error};
}

// A version that went to the user's own folder, where the folder beside the file would not take
// it, is said once a run.
void PrizeFileSession::noteWhereKept(const QString &path, QStringList &notes)
{
    if (m_toldVersionsAtHome || m_lock.way() == WriterLock::Way::InPlace
        || path.startsWith(m_versions.folder() + QLatin1Char('/'))) {
        return;
    }
    notes << versionsAtHomeNote(QFileInfo(m_versions.folder()).fileName());
    m_toldVersionsAtHome = true;
}

// Keeps the file at the name as a version of another program's (unless a look kept it already),
// and stamps it as this run's knowledge of the file, so that the save that follows replaces it
// without keeping it twice. Returns where it is kept, with a note for the user.
std::optional<PrizeFileSession::KeptOthers>
PrizeFileSession::keepOutsideVersion(SaveOutcome &outcome)
{
    auto reading = FileStamp::read(m_target);
    auto *read = std::get_if<FileStamp::Reading>(&reading);
    if (!read)
        return std::nullopt;
    if (read->stamp.hash() != m_noticedHash || m_noticed.path.isEmpty()) {
        const KeptOthers kept = keepOthers(read->bytes, outcome.notes, outcome.details);
        if (kept.path.isEmpty())
            return std::nullopt;
        m_noticedHash = read->stamp.hash();
        m_noticed = kept;
    }
    m_stamp = read->stamp;
    return m_noticed;
}

// A folder moved or renamed with the file in it: the open folder tells where it is now, and the
// file and its lock are there with it.
void PrizeFileSession::followMovedFolder(SaveOutcome &outcome)
{
    if (m_folder < 0)
        return;
    const QString now = pathOfOpen(m_folder);
    const QString was = QFileInfo(m_target).absolutePath();
    if (now.isEmpty() || now == was || !QFileInfo(now).isDir())
        return;
    struct stat open = {};
    struct stat named = {};
    if (::fstat(m_folder, &open) == 0 && ::stat(QFile::encodeName(was).constData(), &named) == 0
        && open.st_dev == named.st_dev && open.st_ino == named.st_ino) {
        return;
    }
    const QString name = QFileInfo(m_target).fileName();
    if (QFileInfo(m_path).absolutePath() == was)
        m_path = now + QLatin1Char('/') + QFileInfo(m_path).fileName();
    m_target = now + QLatin1Char('/') + name;
    m_lock.moved(m_target);
    if (m_lock.way() == WriterLock::Way::LockFile)
        m_versions = VersionShelf::besideFile(m_target);
    outcome.notes << folderMovedNote();
}

PrizeFileError PrizeFileSession::notSaved(const QString &cause) const
{
    return PrizeFileError(
        PrizeFileError::Kind::NotSaved, m_path,
        QStringLiteral("ファイルを保存できません: %1（%2）。元のファイルは変わっていません")
            .arg(cause, whereIs(m_path)));
}

PrizeFileError PrizeFileSession::notFlushed(const QString &cause) const
{
    return PrizeFileError(
        PrizeFileError::Kind::NotFlushed, m_path,
        QStringLiteral("ファイルを書きましたが、ディスクに書き留められたか確かめられません: "
                       "%1（%2）")
            .arg(cause, whereIs(m_path)));
}

std::optional<KeptVersion> PrizeFileSession::versionToPutBack(const PrizeFileError &error) const
{
    using Kind = PrizeFileError::Kind;
    // Only where the file itself is wrong; a file that may not be read is no better put back.
    if (error.kind() == Kind::Unreadable || error.kind() == Kind::OutOfMemory)
        return std::nullopt;
    return newestWholeVersion();
}

PrizeFileError PrizeFileSession::withRemedy(PrizeFileError error,
                                            const std::optional<KeptVersion> &version) const
{
    if (!version)
        return error;
    const QString putBack
        = QStringLiteral("%1（%2 の状態）を %3 に戻せば開けます")
              .arg(whereIs(version->path),
                   version->time.toString(QStringLiteral("yyyy/MM/dd HH:mm")), shownName(m_target));
    // A fault in the text, at a line, can also be mended by hand.
    error.setRemedy(error.line() > 0 ? QStringLiteral("ファイルを直すか、") + putBack : putBack);
    return error;
}

std::optional<KeptVersion> PrizeFileSession::newestWholeVersion() const
{
    // A kept version of another program's may be the damaged one; one that holds no prize (a
    // blank file this program made) is no one's records to put back.
    for (const KeptVersion &version : m_versions.list()) {
        if (const auto table = version.read(); table && table->holdsAPrize())
            return version;
    }
    return std::nullopt;
}

std::optional<PrizeFileError> PrizeFileSession::openRescue(PrizeTable &table)
{
    if (!m_rescue)
        return PrizeFileError(PrizeFileError::Kind::Missing, m_path,
                              QStringLiteral("開ける前の版がありません"));
    PrizeTable version;
    if (auto failure = PrizeFile::load(m_rescue->path, version))
        return failure;
    if (auto failure = openInstead(version, QStringLiteral("前の版で開けません")))
        return failure;
    table = version;
    m_rescue.reset();
    return std::nullopt;
}

std::optional<PrizeFileError> PrizeFileSession::openBlankInstead(PrizeTable &table)
{
    const PrizeTable blank;
    if (auto failure = openInstead(blank, QStringLiteral("新しく作れません")))
        return failure;
    table = blank;
    m_rescue.reset();
    return std::nullopt;
}

// Keeps the file that could not be read as a version (Damaged), byte for byte, then saves table as
// the file; what cannot be done says so after a colon, as "前の版で開けません".
std::optional<PrizeFileError> PrizeFileSession::openInstead(const PrizeTable &table,
                                                            const QString &cannot)
{
    auto reading = FileStamp::read(m_target, PrizeFileFormat::MaxFileBytes);
    auto *read = std::get_if<FileStamp::Reading>(&reading);
    const auto kept = read ? m_versions.keep(KeptVersion::Kind::Damaged, {read->bytes})
                           : std::variant<QString, SystemError>(
                               std::get<FileStamp::ReadFailure>(reading).systemError());
    if (const auto *error = std::get_if<SystemError>(&kept)) {
        return PrizeFileError(
            PrizeFileError::Kind::NotSaved, m_path,
            QStringLiteral("読めないファイルを %1 に残せないため、%2: %3。"
                           "ファイルは変わっていません")
                .arg(QDir::toNativeSeparators(m_versions.folder()), cannot, error->text()));
    }
    // The file as it was is kept already, as the damaged one: the save keeps no other copy.
    m_openingBytes = std::move(read->bytes);
    m_stamp = read->stamp;
    m_stampedTable.reset();
    m_openingVersionKept = true;
    m_loaded = true;
    const SaveOutcome saved = save(table);
    if (saved.failure) {
        m_loaded = false;
        return saved.failure;
    }
    return std::nullopt;
}

bool PrizeFileSession::wasUtf8Text() const
{
    return m_loaded && Utf8Names::isUtf8Text(m_openingBytes);
}

std::optional<PrizeFileError> PrizeFileSession::readNamesAsUtf8(PrizeTable &table)
{
    const auto converted = Utf8Names::inCodePage932(table);
    if (const auto *refusal = std::get_if<Utf8Names::Refusal>(&converted)) {
        return PrizeFileError(PrizeFileError::Kind::NotShiftJis, m_path,
                              QStringLiteral("記録 %1 の景品名「%2」は Shift_JIS にない文字を含む"
                                             "ため、UTF-8 として読めません。ファイルは変わって"
                                             "いません")
                                  .arg(QString::number(refusal->record), refusal->name));
    }
    const PrizeTable &names = std::get<PrizeTable>(converted);
    if (const SaveOutcome saved = save(names); saved.failure)
        return saved.failure;
    table = names;
    return std::nullopt;
}

std::optional<PrizeFileError> PrizeFileSession::createBlank(PrizeTable &table)
{
    const PrizeFileText blank {PrizeTable()};
    // A file whose folder could not be flushed after it is there all the same.
    const auto error = DurableFile::create(m_target, blank.pieces(), std::nullopt).error;
    // A file that came meanwhile is read as it is.
    if (error && error->number != EEXIST) {
        return PrizeFileError(
            PrizeFileError::Kind::NotSaved, m_path,
            QStringLiteral("ファイルを作れません: %1（%2）").arg(error->text(), whereIs(m_path)));
    }
    if (const auto failure = load(table))
        return failure;
    // A blank file of this program's is no one's records: it is not kept as a version.
    if (!error)
        m_openingVersionKept = true;
    return std::nullopt;
}

std::optional<PrizeFileSession::OutsideChange> PrizeFileSession::noticeOutsideChange()
{
    if (!m_loaded || m_stamp.isAt(m_target) || (m_looked && m_looked->isAt(m_target)))
        return std::nullopt;
    auto reading = FileStamp::read(m_target);
    auto *read = std::get_if<FileStamp::Reading>(&reading);
    // Gone, or no file now: the next save writes it anew.
    if (!read) {
        m_looked.reset();
        return std::nullopt;
    }
    m_looked = read->stamp;
    const QByteArray hash = read->stamp.hash();
    // Touched, or written back as this run left it; or a version kept already.
    if (hash == m_stamp.hash() || hash == m_noticedHash)
        return std::nullopt;
    OutsideChange change;
    const KeptOthers kept = keepOthers(read->bytes, change.notes, change.details);
    change.keptAt = kept.path;
    change.notKept = kept.notKept;
    if (!kept.path.isEmpty()) {
        m_noticedHash = hash;
        m_noticed = kept;
    }
    PrizeTable outside;
    const bool reads = !PrizeFileFormat::decode(read->bytes, outside, m_path);
    change.lacksRunsRecords
        = m_stampedTable && (!reads || lacksRecordsOf(outside, *m_stampedTable));
    // Kept, it is from now on the file as this run last read it; the window merges its records.
    if (reads && !kept.path.isEmpty()) {
        change.records
            = OutsideRecords {m_stampedTable.value_or(PrizeTable()), outside, {}, {}, {}};
        m_stamp = read->stamp;
        m_stampedTable = std::move(outside);
        m_partOverBytes.reset();
    }
    return change;
}

// A file beside the one the user named goes by its name alone; beside a link's target, by its
// whole path.
QString PrizeFileSession::shownName(const QString &file) const
{
    const QFileInfo info(file);
    if (info.dir().canonicalPath() == QFileInfo(m_path).dir().canonicalPath())
        return info.fileName();
    return QDir::toNativeSeparators(info.absoluteFilePath());
}

} // namespace tessaron
