/*
 * Words each help-label note from its arguments with QString::arg and picks which version notes
 * carry the history hint in place of a name. It also gathers every note in its longest form for a
 * test to measure. namingHistory() and sessionNotes() both rely on the three version notes putting
 * their argument last, after a fixed head.
 */
#include "storage/sessionnotes.h"

#include "storage/systemerror.h"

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

QString keptBeforeMergeNote(const QString &kept)
{
    return QStringLiteral("取り込む前の記録を残しました：%1").arg(kept);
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
    // arg(file, cause) fills %1 and %2 in one pass, so a percent sign and digit inside the file
    // name is not expanded a second time.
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

QString foreignLockNote(const QString &lock)
{
    return QStringLiteral("%1 がロックファイルではないので、使わずに開きました").arg(lock);
}

QString versionsFolderRefusedNote(const QString &folder, VersionShelf::Refusal why)
{
    // OthersFolder, and any value the switch does not name, falls through to the return after the
    // switch, so a note is always returned.
    switch (why) {
    case VersionShelf::Refusal::Link:
        return QStringLiteral("%1 がリンクなので、版はホームに残します").arg(folder);
    case VersionShelf::Refusal::NotAFolder:
        return QStringLiteral("%1 がフォルダーでないので、版はホームに残します").arg(folder);
    case VersionShelf::Refusal::OthersFolder:
        break;
    }
    return QStringLiteral("%1 はほかのユーザーのものなので、版はホームに残します").arg(folder);
}

QString versionsAtHomeNote(const QString &folder)
{
    return QStringLiteral("%1 に残せないため、版はホームに残しました").arg(folder);
}

QString othersCopiedNote(const QString &cause)
{
    return QStringLiteral("ほかの版は一時ファイルへ：%1").arg(cause);
}

QString othersCopiedDetail(const QString &file, const QString &cause, const QString &copy)
{
    return QStringLiteral("ほかで変えられた %1 を版として残せないため（%2）、%3 に写しました")
        .arg(file, cause, copy);
}

QString othersLeftDetail(const QString &file, const QString &cause, const QString &left)
{
    return QStringLiteral("ほかで変えられた %1 を版として残せないため（%2）、%3 のまま残しました")
        .arg(file, cause, left);
}

QString changedElsewhereCause()
{
    return QStringLiteral("ほかで書き換えられた内容を残せません");
}

std::optional<QString> namingHistory(const QString &keptNote)
{
    // Each version note called with no name gives its fixed head. A longer note that starts with
    // that head was made by that function with a name, and the name is replaced by the history
    // hint.
    for (const auto note : {keptChangedNote, keptBeforeMergeNote, keptUnfinishedNote}) {
        const QString head = note(QString());
        // The size check keeps a bare head with no name from matching.
        if (keptNote.size() > head.size() && keptNote.startsWith(head))
            return note(historyKeyNote());
    }
    return std::nullopt;
}

QString historyKeyNote()
{
    return QStringLiteral("Ctrl+H で記録の履歴を開けます");
}

QStringList sessionNotes()
{
    const QStringList systemCauses = SystemError::everyText();

    const QString file = QStringLiteral("Data.ini");
    QStringList notes;
    // The save-failure note can also carry the cause used for declining to overwrite another
    // program's version, so that cause is measured alongside every system cause.
    for (const QString &cause : systemCauses + QStringList {changedElsewhereCause()})
        notes << saveFailedNote(cause);
    // Each of the four notes that take a system cause is made once per cause.
    for (const QString &cause : systemCauses) {
        notes << notFlushedNote(cause) << backupFailedNote(cause) << cannotWriteNote(file, cause)
              << othersCopiedNote(cause);
    }
    const QString versions = file + QStringLiteral(".versions");
    // Refusal notes name the folder beside the file, so each of the three reasons is measured with
    // that name.
    for (const auto why : {VersionShelf::Refusal::Link, VersionShelf::Refusal::NotAFolder,
                           VersionShelf::Refusal::OthersFolder}) {
        notes << versionsFolderRefusedNote(versions, why);
    }
    // The longest name of a kept version: the 99th of one second.
    notes << savedAgainNote()
          << keptChangedNote(file + QStringLiteral(".changed-20261231-235959-99"))
          << inPlaceNote(file) << diskFullNote() << finishedSaveNote()
          << keptUnfinishedNote(QStringLiteral("after-20261231-235959-99.ini"))
          << keptChangedNote(QStringLiteral("changed-20261231-235959-99.ini"))
          << keptBeforeMergeNote(QStringLiteral("before-merge-20261231-235959-99.ini"))
          << keptUnfinishedNote(file + QStringLiteral(".pending-20261231-235959-99"))
          << folderMovedNote() << foreignLockNote(file + QStringLiteral(".lock"))
          << versionsAtHomeNote(versions);
    // The first-of-run forms, with the history hint where the version's name would go, are
    // measured too. This list must match the one namingHistory() checks.
    for (const auto kept : {keptChangedNote, keptBeforeMergeNote, keptUnfinishedNote})
        notes << kept(historyKeyNote());
    return notes;
}

} // namespace tessaron
