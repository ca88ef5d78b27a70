#include "prizes/prizefilesession.h"

#include "prizes/durablefile.h"
#include "prizes/prizefile.h"
#include "prizes/prizefileformat.h"
#include "prizes/prizefiletext.h"
#include "prizes/sessionnotes.h"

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
    if (const auto holder = m_lock.acquire()) {
        if (!holder->foreign.isEmpty()) {
            return PrizeFileError(
                PrizeFileError::Kind::ForeignLock, m_path,
                QStringLiteral("ロックファイル %1 が通常のファイルではありません。Tessaron "
                               "が作ったものではないので、取り除いてから開き直してください（%2）")
                    .arg(shownName(holder->foreign), whereIs(holder->foreign)));
        }
        return inUse(*holder);
    }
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
    if (m_lock.way() == WriterLock::Way::InPlace)
        m_versions = m_journal.versions();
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
    if (!holder.user.isEmpty())
        about << QStringLiteral("ユーザー %1").arg(holder.user);
    const QString who = about.isEmpty()
        ? QStringLiteral("ほかの Tessaron")
        : QStringLiteral("ほかの Tessaron（%1）").arg(about.join(QStringLiteral("、")));
    PrizeFileError error(PrizeFileError::Kind::InUse, m_path,
                         QStringLiteral("すでに%1が開いています。二つのウインドウで同じ記録を"
                                        "書き換えないよう、こちらは開かずに終わります")
                             .arg(who));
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
        if (!lacksRecordsOf(table))
            return outcome;
    }
    const PrizeFileText text(table);
    const bool keepsOutsideVersion = change == FileStamp::Change::Changed;
    SaveOutcome saved = m_lock.way() == WriterLock::Way::InPlace
        ? overwrite(text, keepsOutsideVersion)
        : replace(text, keepsOutsideVersion);
    // A file in place whose folder could not be flushed holds the table all the same.
    if (!saved.failure || saved.failure->kind() == PrizeFileError::Kind::NotFlushed)
        m_stampedTable = table;
    saved.notes = outcome.notes + saved.notes;
    return saved;
}

// Whether the file at the name lacks any record of table's: a prize, or a prize with its count.
bool PrizeFileSession::lacksRecordsOf(const PrizeTable &table) const
{
    PrizeTable outside;
    if (PrizeFile::load(m_target, outside))
        return true;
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
    QString kept;
    if (keepsOutsideVersion) {
        const auto keptCopy = keepOutsideVersion();
        if (!keptCopy) {
            outcome.cause = changedElsewhereCause();
            outcome.failure = notSaved(outcome.cause);
            return outcome;
        }
        kept = *keptCopy;
    }
    keepOpeningVersion(text, outcome);

    // Named by what it writes and what it replaces, so that a crash leaves a file that tells
    // which it is.
    const QString tag = saveTag(FileStamp::hashOf(text.pieces()), m_stamp.hash());
    const auto replaced
        = DurableFile::replace(m_target, text.pieces(), FileOwner::of(m_target), tag);
    if (replaced.error) {
        outcome.cause = replaced.error->text();
        outcome.failure = notSaved(outcome.cause);
        return outcome;
    }
    if (!replaced.displaced.isEmpty()) {
        // Changed once more between the look above and the swap: kept all the same.
        if (m_stamp.changeAt(replaced.displaced) == FileStamp::Change::Unchanged) {
            QFile::remove(replaced.displaced);
        } else {
            const auto moved = m_versions.move(KeptVersion::Kind::Changed, replaced.displaced,
                                               QDateTime::currentDateTime());
            if (const auto *name = std::get_if<QString>(&moved))
                kept = *name;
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
    const int fd = m_lock.file();
    if (const auto error = m_lock.inPlaceError()) {
        outcome.cause = error->text();
        outcome.failure = notSaved(outcome.cause);
        return outcome;
    }
    // Replaced by a new file, which this run holds no lock on and cannot write through fd.
    const auto current = FileStamp::isFileAt(fd, m_target) ? FileStamp::bytesOf(fd) : std::nullopt;
    if (!current) {
        outcome.cause = changedElsewhereCause();
        outcome.failure = notSaved(outcome.cause);
        return outcome;
    }
    // There is no room beside the file: another program's version is kept in the user's folder.
    if (keepsOutsideVersion) {
        const auto kept = m_versions.keep(KeptVersion::Kind::Changed, {*current});
        if (!std::holds_alternative<QString>(kept)) {
            outcome.cause = changedElsewhereCause();
            outcome.failure = notSaved(outcome.cause);
            return outcome;
        }
        outcome.notes << keptChangedNote(QFileInfo(std::get<QString>(kept)).fileName());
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
            m_stamp = FileStamp::ofWritten(fd, {before}).value_or(FileStamp());
            outcome.failure = notSaved(outcome.cause);
            return outcome;
        }
        // Neither whole: the journal has both for the next save or start.
        m_partOverBytes = before;
        if (const auto now = FileStamp::bytesOf(fd))
            m_stamp = FileStamp::ofWritten(fd, {*now}).value_or(FileStamp());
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
    m_stamp = FileStamp::ofWritten(fd, text.pieces()).value_or(FileStamp());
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
    m_openingVersionKept = true;
}

// Keeps the file at the name as a version of another program's, and stamps it as this run's
// knowledge of the file, so that the save that follows replaces it without keeping it twice.
std::optional<QString> PrizeFileSession::keepOutsideVersion()
{
    auto reading = FileStamp::read(m_target);
    auto *read = std::get_if<FileStamp::Reading>(&reading);
    if (!read)
        return std::nullopt;
    const auto kept = m_versions.keep(KeptVersion::Kind::Changed, {read->bytes});
    if (!std::holds_alternative<QString>(kept))
        return std::nullopt;
    m_stamp = read->stamp;
    return std::get<QString>(kept);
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
    // A kept version of another program's may be the damaged one.
    for (const KeptVersion &version : m_versions.list()) {
        if (version.read())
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
    auto reading = FileStamp::read(m_target, PrizeFileFormat::MaxFileBytes);
    auto *read = std::get_if<FileStamp::Reading>(&reading);
    const auto kept = read ? m_versions.keep(KeptVersion::Kind::Damaged, {read->bytes})
                           : std::variant<QString, SystemError>(
                               std::get<FileStamp::ReadFailure>(reading).systemError());
    if (const auto *error = std::get_if<SystemError>(&kept)) {
        return PrizeFileError(
            PrizeFileError::Kind::NotSaved, m_path,
            QStringLiteral("読めないファイルを %1 に残せないため、前の版で開けません: %2。"
                           "ファイルは変わっていません")
                .arg(QDir::toNativeSeparators(m_versions.folder()), error->text()));
    }
    // The file as it was is kept already, as the damaged one: the save keeps no other copy.
    m_openingBytes = std::move(read->bytes);
    m_stamp = read->stamp;
    m_stampedTable.reset();
    m_openingVersionKept = true;
    m_loaded = true;
    const SaveOutcome saved = save(version);
    if (saved.failure) {
        m_loaded = false;
        return saved.failure;
    }
    table = version;
    m_rescue.reset();
    return std::nullopt;
}

std::optional<PrizeFileError> PrizeFileSession::createBlank(PrizeTable &table)
{
    const PrizeFileText blank {PrizeTable()};
    const auto error = DurableFile::create(m_target, blank.pieces(), std::nullopt);
    // A file that came meanwhile is read as it is.
    if (error && error->number != EEXIST) {
        return PrizeFileError(
            PrizeFileError::Kind::NotSaved, m_path,
            QStringLiteral("ファイルを作れません: %1（%2）").arg(error->text(), whereIs(m_path)));
    }
    return load(table);
}

std::variant<std::monostate, QString, SystemError> PrizeFileSession::noticeOutsideChange()
{
    if (!m_loaded || m_stamp.isAt(m_target) || (m_looked && m_looked->isAt(m_target)))
        return {};
    auto reading = FileStamp::read(m_target);
    auto *read = std::get_if<FileStamp::Reading>(&reading);
    // Gone, or no file now: the next save writes it anew.
    if (!read) {
        m_looked.reset();
        return {};
    }
    m_looked = read->stamp;
    const QByteArray hash = read->stamp.hash();
    // Touched, or written back as this run left it; or a version kept already.
    if (hash == m_stamp.hash() || hash == m_noticedHash)
        return {};
    const auto kept = m_versions.keep(KeptVersion::Kind::Changed, {read->bytes});
    if (const auto *error = std::get_if<SystemError>(&kept))
        return *error;
    m_noticedHash = hash;
    return std::get<QString>(kept);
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
