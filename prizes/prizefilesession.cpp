#include "prizes/prizefilesession.h"

#include "prizes/durablefile.h"
#include "prizes/prizefile.h"
#include "prizes/prizefiletext.h"
#include "prizes/sessionnotes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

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

} // namespace

PrizeFileSession::PrizeFileSession(const QString &path)
    : m_path(path)
    , m_target(followLinks(path))
    , m_lock(m_target)
{ }

std::optional<PrizeFileError> PrizeFileSession::claim()
{
    // Before anything is locked or made beside it: a link to a device would put the lock in /dev.
    if (auto refusal = PrizeFile::notAFile(m_path))
        return withRemedy(*refusal);
    if (const auto holder = m_lock.acquire()) {
        if (!holder->foreign.isEmpty()) {
            return PrizeFileError(
                PrizeFileError::Kind::ForeignLock, m_path,
                QStringLiteral(
                    "ロックファイル %1 が通常のファイルではないか、大きすぎます。Tessaron "
                    "が作ったものではないので、取り除いてから開き直してください（%2）")
                    .arg(shownName(holder->foreign), whereIs(holder->foreign)));
        }
        QString who = QStringLiteral("ほかの Tessaron");
        if (holder->pid != 0 && holder->host.isEmpty())
            who += QStringLiteral("（プロセス番号 %1）").arg(holder->pid);
        else if (holder->pid != 0)
            who += QStringLiteral("（%1 のプロセス番号 %2）").arg(holder->host).arg(holder->pid);
        return PrizeFileError(PrizeFileError::Kind::InUse, m_path,
                              QStringLiteral("すでに%1が開いています。二つのウインドウで同じ記録を"
                                             "書き換えないよう、こちらは開かずに終わります")
                                  .arg(who));
    }
    // A folder that lets no file be made has no leftovers this program could have made.
    if (m_lock.way() == WriterLock::Way::LockFile)
        m_leftover = tidyLeftovers(m_target, backupPath());
    return std::nullopt;
}

std::optional<PrizeFileError> PrizeFileSession::takeBackLeftover()
{
    if (!m_leftover)
        return std::nullopt;
    const auto reading = FileStamp::read(m_leftover->path);
    if (const auto *failure = std::get_if<FileStamp::ReadFailure>(&reading))
        return notSaved(failure->systemError().text());
    const auto replaced = DurableFile::replace(
        m_target, {std::get<FileStamp::Reading>(reading).bytes}, FileOwner::of(m_target));
    if (replaced.error)
        return notSaved(replaced.error->text());
    // What the unfinished save was replacing: an older table of the program's own.
    if (!replaced.displaced.isEmpty())
        QFile::remove(replaced.displaced);
    dropLeftover();
    return std::nullopt;
}

void PrizeFileSession::dropLeftover()
{
    if (m_leftover)
        QFile::remove(m_leftover->path);
    m_leftover.reset();
}

std::optional<QString> PrizeFileSession::startNote() const
{
    if (m_lock.way() != WriterLock::Way::InPlace || m_lock.file() < 0)
        return std::nullopt;
    const QString name = QFileInfo(m_path).fileName();
    if (const auto error = m_lock.inPlaceError())
        return cannotWriteNote(name, error->text());
    return inPlaceNote(name);
}

std::optional<PrizeFileError> PrizeFileSession::load(PrizeTable &table)
{
    PrizeTable loaded;
    FileStamp::Reading reading;
    if (const auto failure = PrizeFile::load(m_path, loaded, &reading))
        return withRemedy(*failure);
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
    const FileStamp::Change change = m_stamp.changeAt(m_target);
    // Nothing of this run that the file lacks: the file as it was last read or written, or
    // someone else's version, stays as it is.
    if (change != FileStamp::Change::Missing && table == m_stampedTable)
        return {};
    const PrizeFileText text(table);
    SaveOutcome outcome = m_lock.way() == WriterLock::Way::InPlace ? overwrite(text, change)
                                                                   : replace(text, change);
    if (!outcome.failure)
        m_stampedTable = table;
    return outcome;
}

void PrizeFileSession::release()
{
    m_loaded = false;
    m_lock.release();
}

PrizeFileSession::SaveOutcome PrizeFileSession::replace(const PrizeFileText &text,
                                                        FileStamp::Change change)
{
    SaveOutcome outcome;
    QString kept;
    if (change == FileStamp::Change::Changed) {
        const auto keptCopy = keepChanged(m_target, false);
        if (!keptCopy) {
            outcome.cause = changedElsewhereCause();
            outcome.failure = notSaved(outcome.cause);
            return outcome;
        }
        kept = *keptCopy;
    }
    if (!m_backupKept && !text.isText(m_openingBytes))
        keepBackup(outcome);

    const auto replaced = DurableFile::replace(m_target, text.pieces(), FileOwner::of(m_target));
    if (replaced.error) {
        outcome.cause = replaced.error->text();
        outcome.failure = notSaved(outcome.cause);
        return outcome;
    }
    if (!replaced.displaced.isEmpty()) {
        // Changed once more between the look above and the swap: kept all the same.
        if (m_stamp.changeAt(replaced.displaced) == FileStamp::Change::Unchanged)
            QFile::remove(replaced.displaced);
        else if (const auto moved = keepChanged(replaced.displaced, true))
            kept = *moved;
    }
    if (!kept.isEmpty())
        outcome.notes << keptChangedNote(QFileInfo(kept).fileName());
    m_stamp = replaced.written.value_or(FileStamp());
    return outcome;
}

PrizeFileSession::SaveOutcome PrizeFileSession::overwrite(const PrizeFileText &text,
                                                          FileStamp::Change change)
{
    SaveOutcome outcome;
    if (const auto error = m_lock.inPlaceError()) {
        outcome.cause = error->text();
        outcome.failure = notSaved(outcome.cause);
        return outcome;
    }
    if (change != FileStamp::Change::Unchanged || !FileStamp::isFileAt(m_lock.file(), m_target)) {
        // There is no room beside the file for the other version.
        outcome.cause = changedElsewhereCause();
        outcome.failure = notSaved(outcome.cause);
        return outcome;
    }
    if (const auto error = DurableFile::overwrite(m_lock.file(), text.pieces())) {
        outcome.cause = error->text();
        outcome.failure = PrizeFileError(PrizeFileError::Kind::NotSaved, m_path,
                                         QStringLiteral("ファイルを保存できません: %1（%2）")
                                             .arg(outcome.cause, whereIs(m_path)));
        return outcome;
    }
    m_stamp = FileStamp::ofWritten(m_lock.file(), text.pieces()).value_or(FileStamp());
    return outcome;
}

void PrizeFileSession::keepBackup(SaveOutcome &outcome)
{
    const auto replaced
        = DurableFile::replace(backupPath(), {m_openingBytes}, FileOwner::of(m_target));
    if (replaced.error) {
        // Said once; the next save tries again.
        if (!m_backupFailureTold) {
            outcome.notes << backupFailedNote(replaced.error->text());
        }
        m_backupFailureTold = true;
        return;
    }
    if (!replaced.displaced.isEmpty())
        QFile::remove(replaced.displaced);
    m_backupKept = true;
}

// Keeps the file at from as "<target>.changed-YYYYMMDD-HHMMSS" ("-2", "-3" ... after it when the
// name is taken): moved there, or copied with its owner. A copy stamps it as this run's knowledge
// of the file, so the save that follows replaces it without keeping it twice.
std::optional<QString> PrizeFileSession::keepChanged(const QString &from, bool move)
{
    std::optional<FileStamp::Reading> copy;
    if (!move) {
        auto reading = FileStamp::read(from);
        if (!std::holds_alternative<FileStamp::Reading>(reading))
            return std::nullopt;
        copy = std::move(std::get<FileStamp::Reading>(reading));
    }
    const QString stem = m_target + QStringLiteral(".changed-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int number = 1; number < 100; ++number) {
        const QString name = number == 1 ? stem : stem + QLatin1Char('-') + QString::number(number);
        if (move) {
            const auto error = DurableFile::renameAside(from, name);
            if (!error)
                return name;
            if (error->number != EEXIST)
                return std::nullopt;
        } else if (!QFileInfo::exists(name)) {
            const auto replaced = DurableFile::replace(name, {copy->bytes}, FileOwner::of(from));
            if (replaced.error)
                return std::nullopt;
            m_stamp = copy->stamp;
            return name;
        }
    }
    return std::nullopt;
}

PrizeFileError PrizeFileSession::notSaved(const QString &cause) const
{
    return PrizeFileError(
        PrizeFileError::Kind::NotSaved, m_path,
        QStringLiteral("ファイルを保存できません: %1（%2）。元のファイルは変わっていません")
            .arg(cause, whereIs(m_path)));
}

PrizeFileError PrizeFileSession::withRemedy(PrizeFileError error) const
{
    using Kind = PrizeFileError::Kind;
    // Only where the file itself is wrong; a file that may not be read is no better put back.
    if (error.kind() == Kind::Unreadable || error.kind() == Kind::OutOfMemory)
        return error;
    const QFileInfo target(m_target);
    // The backup of earlier versions of the program too, which had its own name.
    const QStringList backups {QFileInfo(backupPath()).fileName(),
                               target.fileName() + QStringLiteral(".bak")};
    const QString keptPrefix = target.fileName() + QStringLiteral(".changed-");
    const auto beside = target.dir().entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
    for (const QFileInfo &copy : beside) {
        if (!backups.contains(copy.fileName()) && !copy.fileName().startsWith(keptPrefix))
            continue;
        // A kept version is another program's, which may be the damaged one.
        PrizeTable table;
        if (PrizeFile::load(copy.absoluteFilePath(), table))
            continue;
        const QString putBack
            = QStringLiteral("%1（%2 の状態）を %3 に戻せば開けます")
                  .arg(shownName(copy.absoluteFilePath()),
                       copy.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm")),
                       shownName(m_target));
        // A fault in the text, at a line, can also be mended by hand.
        error.setRemedy(error.line() > 0 ? QStringLiteral("ファイルを直すか、") + putBack
                                         : putBack);
        break;
    }
    return error;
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
