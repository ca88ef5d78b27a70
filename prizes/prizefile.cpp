#include "prizes/prizefile.h"

#include "prizes/prizefileformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const QByteArray text = PrizeFileFormat::encode(table);
    QSaveFile file(path);
    // The explicit flush matters: Qt 6.4's commit() ignores a failure of its own last flush (a full
    // disk) and would rename a cut-off file over the old one.
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush()
        && file.commit()) {
        return std::nullopt;
    }
    // A QSaveFile that was not committed removes its new file and leaves path untouched.
    return PrizeFileError(
        PrizeFileError::Kind::NotSaved, path,
        QStringLiteral("ファイルを保存できません: %1（%2）。元のファイルは変わっていません")
            .arg(file.errorString(), whereIs(path)));
}

} // namespace tessaron
