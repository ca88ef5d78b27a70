/*
 * Maps an errno number to the Japanese cause shown to the user. text() gives fixed words for the
 * causes in its switch and a numbered text for every other cause. everyText() runs text() over the
 * whole errno range to collect each distinct text.
 */
#include "storage/systemerror.h"

#include <cerrno>

namespace tessaron {

QStringList SystemError::everyText()
{
    QStringList texts;
    for (int number = 1; number < EHWPOISON; ++number) {
        const QString cause = SystemError {number}.text();
        // Numbered texts are dropped, and repeats are dropped too: EACCES gives the same words as
        // EPERM, and EMLINK gives "エラー番号 31", which contains "31".
        if (!cause.contains(QString::number(number)) && !texts.contains(cause))
            texts << cause;
    }
    // EHWPOISON falls to the default case, so its numbered text is added once for the highest
    // number.
    texts << SystemError {EHWPOISON}.text();
    return texts;
}

QString SystemError::text() const
{
    switch (number) {
    case ENOSPC:
        return QStringLiteral("ディスクに空きがありません");
    case EDQUOT:
        return QStringLiteral("使用量の上限（クォータ）に達しています");
    case EACCES:
    case EPERM:
        return QStringLiteral("権限がありません");
    case EROFS:
        return QStringLiteral("読み取り専用のディスクです");
    case EIO:
        return QStringLiteral("ディスクの入出力エラーです");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダーが見つかりません");
    case EISDIR:
        return QStringLiteral("名前のところにフォルダーがあります");
    case ENOTDIR:
        return QStringLiteral("パスの途中がフォルダーではありません");
    case ELOOP:
        return QStringLiteral("リンクが循環しています");
    case ENAMETOOLONG:
        return QStringLiteral("パスが長すぎます");
    case EMFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENFILE:
        return QStringLiteral("システムのファイル数が上限です");
    default:
        return QStringLiteral("エラー番号 %1").arg(number);
    }
}

} // namespace tessaron
