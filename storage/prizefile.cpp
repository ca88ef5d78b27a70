/*
 * Turns a path into a decoded prize table or a PrizeFileError that carries a message for the user.
 * load asks FileStamp::read for the bytes under the size cap, maps each failed read step to an
 * error kind through readFailure, then hands the bytes to PrizeFileFormat::decode. notAFile judges
 * a path by stat() alone, and openFailure reuses it to explain an open that failed for a reason
 * other than ENOENT. A bad_alloc thrown while reading or decoding becomes an OutOfMemory error.
 */
#include "storage/prizefile.h"

#include "format/prizefileformat.h"
#include "storage/filestamp.h"
#include "storage/systemerror.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <new>

#include <sys/stat.h>

namespace tessaron {

namespace {

using Status = struct stat;

// Anything that is not a folder, FIFO, socket or device falls through to the last, general word.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダー");
    if (S_ISFIFO(mode))
        return QStringLiteral("名前付きパイプ（FIFO）");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケット");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("デバイス");
    return QStringLiteral("特殊なファイル");
}

PrizeFileError notAFileError(const QString &path, mode_t mode)
{
    // The link prefix appears only when path itself is a symbolic link, so the message names its
    // target before the kind.
    const QFileInfo info(path);
    const QString link = info.isSymLink()
        ? QStringLiteral("%1 を指すシンボリックリンクで、").arg(info.symLinkTarget())
        : QString();
    return PrizeFileError(PrizeFileError::Kind::NotAFile, path,
                          QStringLiteral("%1通常のファイルではなく%2です（%3）")
                              .arg(link, kindOf(mode), whereIs(path)));
}

PrizeFileError unreadable(const QString &path, int error)
{
    return PrizeFileError(PrizeFileError::Kind::Unreadable, path,
                          QStringLiteral("ファイルを読み込めません: %1（%2）")
                              .arg(SystemError {error}.text(), whereIs(path)));
}

PrizeFileError tooLarge(const QString &path, qint64 size)
{
    // The locale groups digits, so 1234567 reads as "1,234,567" in the message.
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return PrizeFileError(
        PrizeFileError::Kind::TooLarge, path,
        QStringLiteral("ファイルが大きすぎます（%1 バイト。%2 バイトまでです）")
            .arg(japanese.toString(size), japanese.toString(PrizeFileFormat::MaxFileBytes)));
}

// Why path did not open. Only stat() is asked: it never waits, whatever path names.
PrizeFileError openFailure(const QString &path, int error)
{
    // Only ENOENT counts as Missing; every other errno first gets the stat() check below.
    if (error == ENOENT) {
        return PrizeFileError(PrizeFileError::Kind::Missing, path,
                              QStringLiteral("ファイルが見つかりません（%1）").arg(whereIs(path)));
    }
    // A socket refuses to be opened (ENXIO).
    if (auto refusal = PrizeFile::notAFile(path))
        return *refusal;
    // Reached when stat() finds a regular file or fails for a reason other than ELOOP: the errno
    // from open is what gets reported.
    return unreadable(path, error);
}

PrizeFileError readFailure(const QString &path, const FileStamp::ReadFailure &failure)
{
    using Step = FileStamp::ReadFailure::Step;
    // Changing keeps the Unreadable kind but has its own message; Status and Read fall through to
    // the generic errno text.
    switch (failure.step) {
    case Step::Open:
        return openFailure(path, failure.number);
    case Step::NotAFile:
        return notAFileError(path, failure.mode);
    case Step::TooLarge:
        return tooLarge(path, failure.size);
    case Step::Changing:
        return PrizeFileError(PrizeFileError::Kind::Unreadable, path,
                              QStringLiteral("読み込む間にファイルが書き換えられ続けています（%1）")
                                  .arg(whereIs(path)));
    case Step::Status:
    case Step::Read:
        break;
    }
    return unreadable(path, failure.number);
}

} // namespace

std::optional<PrizeFileError> PrizeFile::load(const QString &path, PrizeTable &table,
                                              FileStamp::Reading *reading)
{
    try {
        // The cap is handed to the read itself, so an oversized file fails as TooLarge before any
        // decoding.
        auto read = FileStamp::read(path, PrizeFileFormat::MaxFileBytes);
        if (const auto *failure = std::get_if<FileStamp::ReadFailure>(&read))
            return readFailure(path, *failure);
        auto &stamped = std::get<FileStamp::Reading>(read);
        if (auto error = PrizeFileFormat::decode(stamped.bytes, table, path))
            return error;
        // The bytes and stamp go back only after a successful decode, so a failed load never fills
        // reading.
        if (reading)
            *reading = std::move(stamped);
        return std::nullopt;
    } catch (const std::bad_alloc &) {
        // What was allocated is free again by now, enough for the message.
        return PrizeFileError(
            PrizeFileError::Kind::OutOfMemory, path,
            QStringLiteral("メモリが足りず、ファイルを読み込めません（%1）").arg(whereIs(path)));
    }
}

std::optional<PrizeFileError> PrizeFile::notAFile(const QString &path)
{
    Status status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        if (S_ISREG(status.st_mode))
            return std::nullopt;
        return notAFileError(path, status.st_mode);
    }
    // ELOOP is the only stat() failure refused here; any other, ENOENT included, returns nullopt
    // and leaves the explanation to the caller.
    if (errno == ELOOP) {
        return PrizeFileError(
            PrizeFileError::Kind::NotAFile, path,
            QStringLiteral("シンボリックリンクが循環していて、ファイルにたどり着けません（%1）")
                .arg(whereIs(path)));
    }
    return std::nullopt;
}

} // namespace tessaron
