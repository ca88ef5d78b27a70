#include "prizes/prizefile.h"

#include "prizes/durablefile.h"
#include "prizes/prizefileformat.h"
#include "prizes/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cerrno>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaron {

namespace {

using Status = struct stat;

QString whereIs(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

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

std::optional<PrizeFileError> checkSize(const QString &path, qint64 size)
{
    if (size <= PrizeFileFormat::MaxFileBytes)
        return std::nullopt;
    const QLocale japanese(QLocale::Japanese, QLocale::Japan);
    return PrizeFileError(
        PrizeFileError::Kind::TooLarge, path,
        QStringLiteral("ファイルが大きすぎます（%1 バイト。%2 バイトまでです）")
            .arg(japanese.toString(size), japanese.toString(PrizeFileFormat::MaxFileBytes)));
}

// Why path did not open. Only stat() is asked: it never waits, whatever path names.
PrizeFileError openFailure(const QString &path, int error)
{
    if (error == ENOENT) {
        return PrizeFileError(PrizeFileError::Kind::Missing, path,
                              QStringLiteral("ファイルが見つかりません（%1）").arg(whereIs(path)));
    }
    // A socket refuses to be opened (ENXIO).
    if (auto refusal = PrizeFile::notAFile(path))
        return *refusal;
    return unreadable(path, error);
}

class Descriptor
{
public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    { }
    ~Descriptor() { ::close(m_descriptor); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;

    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Reads into text from at until the end of the file or of text; returns how far it got, or -1
// with the reason in error.
qsizetype readInto(int descriptor, QByteArray &text, qsizetype at, int &error)
{
    while (at < text.size()) {
        const ssize_t got = ::read(descriptor, text.data() + at, size_t(text.size() - at));
        if (got > 0) {
            at += got;
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            error = errno;
            return -1;
        }
    }
    return at;
}

// Reads the whole of path into text when it is a regular file of at most MaxFileBytes. Nothing
// here waits: a FIFO or a device opens at once (O_NONBLOCK) without becoming the controlling
// terminal (O_NOCTTY), and is refused by what the opened descriptor is, before any read.
std::optional<PrizeFileError> readFile(const QString &path, QByteArray &text)
{
    const int opened
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (opened < 0)
        return openFailure(path, errno);
    const Descriptor file(opened);
    Status status {};
    if (::fstat(file.get(), &status) != 0)
        return unreadable(path, errno);
    if (!S_ISREG(status.st_mode))
        return notAFileError(path, status.st_mode);
    if (auto tooLarge = checkSize(path, status.st_size))
        return tooLarge;

    // One byte more than the file holds shows whether it grew since fstat(); then it may grow
    // up to the limit, and one byte beyond that refuses it.
    int error = 0;
    text.resize(qsizetype(status.st_size) + 1);
    qsizetype size = readInto(file.get(), text, 0, error);
    if (size == text.size()) {
        text.resize(PrizeFileFormat::MaxFileBytes + 1);
        size = readInto(file.get(), text, size, error);
    }
    if (size < 0)
        return unreadable(path, error);
    if (auto tooLarge = checkSize(path, size))
        return tooLarge;
    text.truncate(size);
    return std::nullopt;
}

} // namespace

std::optional<PrizeFileError> PrizeFile::load(const QString &path, PrizeTable &table)
{
    try {
        QByteArray text;
        if (auto error = readFile(path, text))
            return error;
        return PrizeFileFormat::decode(text, table, path);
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
    if (errno == ELOOP) {
        return PrizeFileError(
            PrizeFileError::Kind::NotAFile, path,
            QStringLiteral("シンボリックリンクが循環していて、ファイルにたどり着けません（%1）")
                .arg(whereIs(path)));
    }
    return std::nullopt;
}

std::optional<PrizeFileError> PrizeFile::save(const QString &path, const PrizeTable &table)
{
    const auto replaced
        = DurableFile::replace(path, PrizeFileFormat::encode(table), FileOwner::of(path));
    if (!replaced.displaced.isEmpty())
        QFile::remove(replaced.displaced);
    if (!replaced.error)
        return std::nullopt;
    return PrizeFileError(
        PrizeFileError::Kind::NotSaved, path,
        QStringLiteral("ファイルを保存できません: %1（%2）。元のファイルは変わっていません")
            .arg(replaced.error->text(), whereIs(path)));
}

} // namespace tessaron
