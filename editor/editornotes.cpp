#include "editor/editornotes.h"

#include "prizes/prizename.h"
#include "prizes/prizetable.h"

namespace tessaron {

QString nameRefusalNote(const NameRefusal &refusal)
{
    const QString fix = QStringLiteral("。直してから Enter キーを押してください");
    switch (refusal.reason) {
    case NameRefusal::Reason::Empty:
        return QStringLiteral("景品名が空です。入力してから Enter キーを押してください");
    case NameRefusal::Reason::DoubleQuote:
        return QStringLiteral("景品名に「\"」は使えません") + fix;
    case NameRefusal::Reason::LineBreak:
        return QStringLiteral("景品名に改行は使えません") + fix;
    case NameRefusal::Reason::Unencodable:
        break;
    }
    return QStringLiteral("「%1」は保存できない文字です").arg(refusal.character) + fix;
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

QStringList editorNotes()
{
    using Reason = NameRefusal::Reason;
    QStringList notes;
    for (const Reason reason : {Reason::Empty, Reason::DoubleQuote, Reason::LineBreak})
        notes << nameRefusalNote({reason, {}});
    // Half width, full width, a character from beyond the first plane and an emoji, which the
    // Japanese fonts lack and another font draws.
    const QStringList characters {QStringLiteral("é"), QStringLiteral("상"), QStringLiteral("𠮷"),
                                  QStringLiteral("😀")};
    for (const QString &character : characters)
        notes << nameRefusalNote({Reason::Unencodable, character});
    notes << listFullNote() << noPrizeDesignShownNote() << removalUndoableNote();
    return notes;
}

} // namespace tessaron
