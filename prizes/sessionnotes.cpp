/*
 * Builds the Japanese notes shown about saving, each a fixed phrase filled in with a cause, a file
 * or the name of a kept version. sessionNotes collects every note a session can show: each note
 * that takes a cause is paired with every text from SystemError::everyText, and the rest use a
 * sample file and kept names of the longest form.
 */
#include "prizes/sessionnotes.h"

#include "prizes/systemerror.h"

namespace tessaron {

QString saveFailedNote(const QString &cause)
{
    return QStringLiteral("まだ保存できていません：%1").arg(cause);
}

QString notFlushedNote(const QString &cause)
{
    return QStringLiteral("保存を確かめられません：%1").arg(cause);
}

QString savedAgainNote()
{
    return QStringLiteral("景品データを保存しました");
}

QString keptChangedNote(const QString &kept)
{
    return QStringLiteral("ほかで変えられた版を残しました：%1").arg(kept);
}

QString backupFailedNote(const QString &cause)
{
    return QStringLiteral("予備を作れません：%1").arg(cause);
}

QString inPlaceNote(const QString &file)
{
    return QStringLiteral("フォルダーに書き込めず、%1 をじかに書き換えます（版はホームに）")
        .arg(file);
}

QString cannotWriteNote(const QString &file, const QString &cause)
{
    // Filled in one pass, so that a '%' followed by digits inside file is not taken for a place of
    // cause.
    return QStringLiteral("%1 は保存できません：%2").arg(file, cause);
}

QString diskFullNote()
{
    return QStringLiteral("ディスクに空きがありません。空きができしだい保存します");
}

QString finishedSaveNote()
{
    return QStringLiteral("前回途中で止まった保存を書き終えました");
}

QString keptUnfinishedNote(const QString &kept)
{
    return QStringLiteral("保存しかけた版を残しました：%1").arg(kept);
}

QString folderMovedNote()
{
    return QStringLiteral("フォルダーが移されたので、移った先に保存しました");
}

QString changedElsewhereCause()
{
    return QStringLiteral("ほかで書き換えられた内容を残せません");
}

QStringList sessionNotes()
{
    const QStringList systemCauses = SystemError::everyText();

    const QString file = QStringLiteral("Data.ini");
    QStringList notes;
    // Only the note for a failed save also takes changedElsewhereCause.
    for (const QString &cause : systemCauses + QStringList {changedElsewhereCause()})
        notes << saveFailedNote(cause);
    for (const QString &cause : systemCauses) {
        // These three take only the system causes.
        notes << notFlushedNote(cause) << backupFailedNote(cause) << cannotWriteNote(file, cause);
    }
    // The longest name of a kept version: the 99th of one second.
    notes << savedAgainNote()
          << keptChangedNote(file + QStringLiteral(".changed-20261231-235959-99"))
          << inPlaceNote(file) << diskFullNote() << finishedSaveNote()
          << keptUnfinishedNote(QStringLiteral("after-20261231-235959-99.ini"))
          << keptChangedNote(QStringLiteral("changed-20261231-235959-99.ini"))
          << keptUnfinishedNote(file + QStringLiteral(".pending-20261231-235959-99"))
          << folderMovedNote();
    return notes;
}

} // namespace tessaron
