#include "editor/editornotes.h"

#include "format/prizename.h"
#include "format/prizetable.h"

namespace tessaron {

QString nameRefusalNote(const NameCheck &check)
{
    const QString fix = QStringLiteral("。直してから Enter キーを押してください");
    switch (check.verdict) {
    case NameCheck::Verdict::Keepable:
        break;
    case NameCheck::Verdict::Empty:
        return QStringLiteral("景品名が空です。入力してから Enter キーを押してください");
    case NameCheck::Verdict::DoubleQuote:
        return QStringLiteral("景品名に「\"」は使えません") + fix;
    case NameCheck::Verdict::LineBreak:
        return QStringLiteral("景品名に改行は使えません") + fix;
    case NameCheck::Verdict::Unwritable:
        // A character that shows nothing (NUL, say) cannot be named by itself.
        if (!QChar::isPrint(check.character.toUcs4().value(0)))
            return QStringLiteral("景品名に制御文字は使えません") + fix;
        return QStringLiteral("「%1」は保存できない文字です").arg(check.character) + fix;
    case NameCheck::Verdict::TooLong:
        return QStringLiteral("景品名は %1 バイトまでです（%2 バイトあります）。短くしてください")
            .arg(NameCheck::MaxTypedNameBytes)
            .arg(check.bytes.size());
    }
    return QString();
}

QString listFullNote()
{
    return QStringLiteral("景品は %1 件までです。ダブルクリックで消去してから追加してください")
        .arg(PrizeTable::SlotCount);
}

QString noPrizeDesignShownNote()
{
    return QStringLiteral("先に景品のある絵柄を白い枠にドロップしてください");
}

QString removalUndoableNote()
{
    return QStringLiteral("消去しました。Ctrl+Z キーで元に戻せます");
}

QString sameNameNote(int count)
{
    return QStringLiteral("同じ名前の景品がもう %1 件あります").arg(count);
}

QString countOutOfRangeNote(const QString &typed)
{
    return QStringLiteral("獲得数は 0～255 です（%1 は入れられません）").arg(typed);
}

QString prizeAddedNote(const QString &name)
{
    return QStringLiteral("「%1」を追加しました").arg(name);
}

QString prizeRenamedNote(const QString &before, const QString &after)
{
    return QStringLiteral("「%1」を「%2」に変えました").arg(before, after);
}

QStringList editorNotes()
{
    using Verdict = NameCheck::Verdict;
    QStringList notes;
    for (const Verdict verdict : {Verdict::Empty, Verdict::DoubleQuote, Verdict::LineBreak})
        notes << nameRefusalNote({verdict, {}, {}});
    // Half width, full width, a character from beyond the first plane, an emoji, which the
    // Japanese fonts lack and another font draws, and one that shows nothing.
    const QStringList characters {QStringLiteral("é"), QStringLiteral("상"), QStringLiteral("𠮷"),
                                  QStringLiteral("😀"), QString(QChar(0))};
    for (const QString &character : characters)
        notes << nameRefusalNote({Verdict::Unwritable, character, {}});
    // The longest a typed name can be: the entry holds no more than 32767 characters.
    notes << nameRefusalNote({Verdict::TooLong, {}, QByteArray(2 * 32767, 'x')});
    notes << listFullNote() << noPrizeDesignShownNote() << removalUndoableNote()
          << countOutOfRangeNote(QStringLiteral("999999")) << sameNameNote(PrizeTable::LastSlot);
    return notes;
}

} // namespace tessaron
