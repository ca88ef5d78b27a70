/*
 * Builds the Japanese texts the records' keeper gives the window: the note shown while a save is
 * awaited, and the questions asked when an unfinished save is found and when the closing save
 * fails; keeperNotes() gathers what the help label may show.
 */
#include "storage/keepernotes.h"

#include "format/prizefileerror.h"

#include <QLocale>

namespace tessaron {

QString savingNote()
{
    return QStringLiteral("保存しています…");
}

QString takeBackQuestion(const QString &file, const QDateTime &modified)
{
    // The arg() call with two arguments fills %1 with the time, formatted in the user's locale by
    // the fixed pattern, and every %2 with file, in one pass.
    return QStringLiteral(
               "前に開いていた Tessaron が、景品データを保存しきらないうちに止まりました。"
               "そのとき保存しかけていたデータ（%1）が、%2 より新しいまま残っています。\n\n"
               "こちらを %2 にしますか？「いいえ」を選ぶと、今の %2 を開きます。"
               "選ばなかったほうも、%2 のそばに日時の付いた名前で残します。")
        .arg(QLocale().toString(modified, QStringLiteral("yyyy/MM/dd HH:mm:ss")), file);
}

QString notSavedQuestion(const PrizeFileError &failure)
{
    // NotFlushed means the bytes reached the file but may not survive a power loss; every other
    // kind means nothing was saved.
    const QString records = failure.kind() == PrizeFileError::Kind::NotFlushed
        ? QStringLiteral(
            "今回の景品データはファイルに書きましたが、停電などで失われることがあります。")
        : QStringLiteral("今回の景品データは保存されていません。");
    return failure.message() + QStringLiteral("\n\n") + records;
}

QStringList keeperNotes()
{
    // Holds only savingNote(); the two questions are not in it.
    return {savingNote()};
}

} // namespace tessaron
