/*
 * Keeps the help texts in a fixed array indexed by text number and writes them, or notes of the
 * moment, to the help label. Every text reaches the label through announce(), which also drops any
 * saved refusal cover. showRefusal() saves what the label showed, and withdrawRefusal() puts it
 * back. The texts stay empty until start() fills them.
 */
#include "app/helpmessages.h"

#include "board/boardnotes.h"
#include "editor/editornotes.h"
#include "editor/prizeeditor.h"
#include "gains/gainlognotes.h"
#include "history/historytexts.h"
#include "storage/keepernotes.h"
#include "storage/sessionnotes.h"
#include "widgets/label.h"

#include <utility>

namespace tessaron {

HelpMessages::HelpMessages(NoticeLabel *helpLabel)
    : m_helpLabel(helpLabel)
{ }

void HelpMessages::start(const QString &firstNote)
{
    m_helpText[DragFromPalette]
        = QStringLiteral("右の絵柄をドラッグ＆ドロップすることでパネル上に置けます");
    m_helpText[DragBetweenPanels]
        = QStringLiteral("パネル上の絵柄も同様にドラッグ＆ドロップできます");
    m_helpText[RightClickTurnsOver] = QStringLiteral("右クリックでパネルを裏返します");
    m_helpText[PrizeEditor::TypeNewPrize] = QStringLiteral(
        "テキストボックスに新しい景品名を入力しEnterキーを押してくださいリストに追加されます");
    m_helpText[PrizeEditor::PressNewPrize]
        = QStringLiteral("新しい景品名を追加するには「新しい景品」ボタンを押してください");
    m_helpText[PrizeEditor::NoPrizes] = QStringLiteral("このカードは景品がありません");
    m_helpText[PrizeEditor::DoubleClickRemoves]
        = QStringLiteral("リストの景品データはダブルクリックで消去できます");

    // The cycle stands at 1 even when a note takes the first text's place, so the next hint is
    // text 2.
    m_helpIndex = 1;
    if (firstNote.isEmpty())
        showIndex(m_helpIndex);
    else
        announce(firstNote);
}

void HelpMessages::show(int index)
{
    showIndex(quint8(index));
}

void HelpMessages::showNotice(const QString &notice)
{
    announce(notice);
}

void HelpMessages::showRefusal(const QString &refusal)
{
    // A refusal after a refusal covers what the first one covered.
    const QString covered = m_coveredByRefusal.value_or(m_helpLabel->text());
    announce(refusal);
    // Saved after announce(), because announce() clears the saved cover.
    m_coveredByRefusal = covered;
}

void HelpMessages::withdrawRefusal()
{
    if (m_coveredByRefusal)
        m_helpLabel->setText(*std::exchange(m_coveredByRefusal, std::nullopt));
}

QStringList HelpMessages::notes()
{
    return boardNotes() + editorNotes() + sessionNotes() + keeperNotes() + historyNotes()
        + gainLogNotes();
}

void HelpMessages::showNextHint()
{
    ++m_helpIndex;
    showIndex(m_helpIndex);
    // Traced: the index goes 1 -> 2, 2 -> 3 and then wraps to 0, so the next step shows 1 again;
    // the shown texts cycle 1, 2, 3.
    if (m_helpIndex > 2)
        m_helpIndex = 0;
}

void HelpMessages::showIndex(quint8 index)
{
    announce(m_helpText.at(index));
}

void HelpMessages::announce(const QString &text)
{
    m_coveredByRefusal.reset();
    m_helpLabel->announce(text);
}

} // namespace tessaron
