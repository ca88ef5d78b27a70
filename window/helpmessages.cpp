/*
 * Fills the help texts on activation and shows them in the help label. A click moves a cycle index
 * and shows the text it reaches. Other texts and notices go straight to the label and leave the
 * index alone.
 */
#include "window/helpmessages.h"

#include "editor/editornotes.h"
#include "editor/prizeeditor.h"
#include "engine/label.h"
#include "prizes/sessionnotes.h"

namespace tessaron {

HelpMessages::HelpMessages(NoticeLabel *label1)
    : m_label1(label1)
{ }

void HelpMessages::start()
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

    m_helpIndex = 1;
    showIndex(m_helpIndex);
}

void HelpMessages::show(int index)
{
    // Leaves m_helpIndex untouched, so the next click goes on from where the cycle stood.
    showIndex(quint8(index));
}

void HelpMessages::showNotice(const QString &notice)
{
    m_label1->announce(notice);
}

QStringList HelpMessages::notes()
{
    // The editor's notes come first, then the session's.
    return editorNotes() + sessionNotes();
}

void HelpMessages::Label1_Click()
{
    ++m_helpIndex;
    showIndex(m_helpIndex);
    // The index is reset after showing text 3, so from 0 the next click shows 1: after start at 1,
    // clicks show 2, 3, 1, 2 and so on.
    if (m_helpIndex > 2)
        m_helpIndex = 0;
}

void HelpMessages::showIndex(quint8 index)
{
    m_label1->announce(m_helpText.at(index));
}

} // namespace tessaron
