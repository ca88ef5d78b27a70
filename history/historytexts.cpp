/*
 * Builds the words that the history window and its help label show, from the counts, names and
 * causes passed in. kindName and differenceName map enum values to labels, and differenceSummary
 * joins the nonzero counts under those labels. mergedNote and copyBroughtInNote reuse
 * differenceSummary, so they share its wording. The other note functions only format their
 * arguments. historyNotes calls every note function with large arguments and with each text of
 * SystemError, so that each note can be measured against its box.
 */
#include "history/historytexts.h"

#include "format/cp932codec.h"
#include "format/prizetable.h"
#include "storage/systemerror.h"

namespace tessaron {

QString kindName(KeptVersion::Kind kind)
{
    switch (kind) {
    case KeptVersion::Kind::Opened:
        return QStringLiteral("変更前");
    case KeptVersion::Kind::Changed:
        return QStringLiteral("ほかで変更");
    case KeptVersion::Kind::Damaged:
        return QStringLiteral("読めないファイル");
    case KeptVersion::Kind::BeforeRestore:
        return QStringLiteral("戻す前");
    case KeptVersion::Kind::BeforeMerge:
        return QStringLiteral("取り込む前");
    case KeptVersion::Kind::Unfinished:
        return QStringLiteral("保存しかけ");
    case KeptVersion::Kind::Replaced:
        return QStringLiteral("取り戻す前");
    case KeptVersion::Kind::Backup:
        return QStringLiteral("予備");
    case KeptVersion::Kind::ConflictCopy:
        return QStringLiteral("競合コピー");
    }
    // Reached only for a value outside the listed enumerators, which then shows as an empty
    // string.
    return {};
}

QString differenceName(RecordDifference::Kind kind)
{
    switch (kind) {
    case RecordDifference::Kind::Added:
        return QStringLiteral("追加");
    case RecordDifference::Kind::Removed:
        return QStringLiteral("削除");
    case RecordDifference::Kind::Counted:
        return QStringLiteral("獲得数");
    }
    // As in kindName, a value outside the three kinds gives an empty string.
    return {};
}

QString differenceSummary(const DifferenceCount &count)
{
    // The kinds always appear in the order added, removed, counted, and any count of zero or below
    // is dropped: added 3, removed 0, counted 2 gives "追加 3・獲得数 2".
    QStringList parts;
    if (count.added > 0)
        parts << QStringLiteral("%1 %2")
                     .arg(differenceName(RecordDifference::Kind::Added))
                     .arg(count.added);
    if (count.removed > 0)
        parts << QStringLiteral("%1 %2")
                     .arg(differenceName(RecordDifference::Kind::Removed))
                     .arg(count.removed);
    if (count.counted > 0)
        parts << QStringLiteral("%1 %2")
                     .arg(differenceName(RecordDifference::Kind::Counted))
                     .arg(count.counted);
    return parts.isEmpty() ? QStringLiteral("違いなし") : parts.join(QStringLiteral("・"));
}

QString outsideChangeNote(const QString &file)
{
    return QStringLiteral("%1 がほかで変えられました。Ctrl+H の記録の履歴で見比べられます")
        .arg(file);
}

QString outsideChangeNotKeptNote(const QString &cause)
{
    return QStringLiteral("ほかでの変更を残せません：%1").arg(cause);
}

QString mergedNote(int added, int removed, int counted)
{
    // The three counts are packed into a DifferenceCount so the note words them as
    // differenceSummary does; all three at zero make the note end in "違いなし".
    DifferenceCount count;
    count.added = added;
    count.removed = removed;
    count.counted = counted;
    return QStringLiteral("ほかの変更を取り込みました：%1").arg(differenceSummary(count));
}

QString bothChangedNote(const QList<MergedPrize> &prizes)
{
    // A name is cut short: the note is two lines of the help label.
    constexpr int LongestName = 6;
    if (prizes.size() == 1) {
        // The name is decoded from the bytes MergedPrize carries before it is measured in
        // characters.
        QString name = Cp932Codec::decode(prizes.first().name);
        // A name of seven or more characters keeps its first five plus "…", six characters in all;
        // six or fewer stay whole.
        if (name.size() > LongestName)
            name = name.left(LongestName - 1) + QStringLiteral("…");
        return QStringLiteral("「%1」は両方で変えられました。Ctrl+H で見比べられます").arg(name);
    }
    // Any list size other than one, zero included, takes the counted wording.
    return QStringLiteral("同じ景品 %1 件が両方で変えられました。Ctrl+H で見比べられます")
        .arg(prizes.size());
}

QString notFittingNote(int count)
{
    return QStringLiteral("%1 件は絵柄がいっぱいで入りません。Ctrl+H で見られます").arg(count);
}

QString notMergedNote(const QString &cause)
{
    return QStringLiteral("ほかの変更を取り込めません：%1").arg(cause);
}

QString outsideUnreadableNote(const QString &kept)
{
    return QStringLiteral("ほかで読めない版にされました：%1").arg(kept);
}

QString restoredNote()
{
    return QStringLiteral("記録をこの版に戻しました。Ctrl+Z キーで元に戻せます");
}

QString broughtInNote(int notFitting)
{
    // A notFitting of zero or below takes the plain wording.
    if (notFitting > 0) {
        return QStringLiteral("入れました（%1 件は絵柄がいっぱい）。Ctrl+Z キーで元に戻せます")
            .arg(notFitting);
    }
    return QStringLiteral("選んだ行を入れました。Ctrl+Z キーで元に戻せます");
}

QString nothingBroughtInNote(int notFitting)
{
    // The first number is PrizeTable::SlotCount, the most prizes a design's list holds; the second
    // is how many did not fit.
    return QStringLiteral("景品が %1 件の絵柄には入れられません（%2 件）")
        .arg(PrizeTable::SlotCount)
        .arg(notFitting);
}

QString conflictCopiesNote(const QString &file)
{
    return QStringLiteral("%1 の競合コピーがあります。Ctrl+H で取り込めます").arg(file);
}

QString copyBroughtInNote(const DifferenceCount &brought, int countsKept, int notFitting)
{
    // An empty count shows "追加なし" where differenceSummary would have shown "違いなし".
    const QString added
        = brought.isEmpty() ? QStringLiteral("追加なし") : differenceSummary(brought);
    // What stays as the window has it is seen in 記録の履歴, against the copy kept there.
    if (notFitting > 0) {
        // notFitting is checked first, so it hides countsKept: countsKept 4 with notFitting 2
        // mentions only the 2.
        return QStringLiteral("競合コピーから%1（%2 件は絵柄がいっぱい）。残りは Ctrl+H で")
            .arg(added)
            .arg(notFitting);
    }
    if (countsKept > 0) {
        return QStringLiteral("競合コピーから%1。獲得数の違う %2 件は今のまま（Ctrl+H）")
            .arg(added)
            .arg(countsKept);
    }
    // The undo hint is given only when something was added.
    if (brought.isEmpty())
        return QStringLiteral("競合コピーを取り込みました：%1").arg(added);
    return QStringLiteral("競合コピーを取り込みました：%1。Ctrl+Z キーで元に戻せます").arg(added);
}

QString copyUnreadableNote()
{
    return QStringLiteral("この競合コピーは記録として読めないため、取り込みません");
}

QString copyNotMovedNote(const QString &cause)
{
    return QStringLiteral("競合コピーは元の場所のまま：%1").arg(cause);
}

QStringList historyNotes()
{
    const QString file = QStringLiteral("Data.ini");
    // A name of 127 copies of one character, encoded to bytes as MergedPrize carries names, so
    // bothChangedNote decodes and cuts it.
    const QByteArray longName = Cp932Codec::encode(QString(127, QChar(0x96F7)));
    DifferenceCount everyPrizeAdded;
    everyPrizeAdded.added = PrizeTable::RecordCount;
    QStringList notes {
        outsideChangeNote(file),
        mergedNote(PrizeTable::RecordCount, PrizeTable::RecordCount, PrizeTable::RecordCount),
        bothChangedNote({MergedPrize {PrizeTable::FirstDesign, longName, 255}}),
        bothChangedNote(QList<MergedPrize>(PrizeTable::RecordCount)),
        notFittingNote(PrizeTable::RecordCount),
        outsideUnreadableNote(QStringLiteral("damaged-20261231-235959-99.ini")),
        restoredNote(),
        broughtInNote(0),
        broughtInNote(PrizeTable::RecordCount),
        nothingBroughtInNote(PrizeTable::RecordCount),
        conflictCopiesNote(file),
        copyBroughtInNote(everyPrizeAdded, 0, 0),
        copyBroughtInNote(everyPrizeAdded, PrizeTable::RecordCount, 0),
        copyBroughtInNote(everyPrizeAdded, PrizeTable::RecordCount, PrizeTable::RecordCount),
        copyBroughtInNote(DifferenceCount(), PrizeTable::RecordCount, 0),
        copyBroughtInNote(DifferenceCount(), 0, 0),
        copyUnreadableNote()};
    // Each text SystemError gives yields one note of each of the three kinds that take a cause.
    for (const QString &cause : SystemError::everyText())
        notes << outsideChangeNotKeptNote(cause) << notMergedNote(cause) << copyNotMovedNote(cause);
    return notes;
}

} // namespace tessaron
