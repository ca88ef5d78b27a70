#include "prizes/prizefile.h"

#include "prizes/durablefile.h"
#include "prizes/prizefileformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tessaron {

namespace {

QString whereIs(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

std::optional<PrizeFileError> PrizeFile::load(const QString &path, PrizeTable &table)
{
    QFile file(path);
    if (!file.exists()) {
        return PrizeFileError(PrizeFileError::Kind::Missing, path,
                              QStringLiteral("ファイルが見つかりません（%1）").arg(whereIs(path)));
    }
    QByteArray text;
    if (file.open(QIODevice::ReadOnly))
        text = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return PrizeFileError(PrizeFileError::Kind::Unreadable, path,
                              QStringLiteral("ファイルを読み込めません: %1（%2）")
                                  .arg(file.errorString(), whereIs(path)));
    }
    return PrizeFileFormat::decode(text, table, path);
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
