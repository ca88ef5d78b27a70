/*
 * Turns an errno number into a short Japanese message. EACCES and EPERM share one text, and any
 * other number is shown as the bare error number.
 */
#include "prizes/systemerror.h"

#include <cerrno>

namespace tessaron {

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
    default:
        return QStringLiteral("エラー番号 %1").arg(number);
    }
}

} // namespace tessaron
