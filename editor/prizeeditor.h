#pragma once

#include "widgets/frame.h"

#include <functional>
#include <optional>
#include <utility>

class QAction;
class QUndoStack;

namespace tessaron {

class Board;
class CommandButton;
class Hand;
class Label;
class ListBox;
class ManualDrag;
class NoticeLabel;
class PictureBox;
class PictureControl;
class PrizeTable;
class TextBox;
class UpDown;

// The prize data frame Frame2: shows the prize list of the design dropped on the preview box and
// lets the user add prizes, see and change how many were won, and remove entries. It owns its
// controls; what it has to say goes to the window's help label by signal.
//
// The list shown is that of the design the dropped picture shows: a palette image's design, or
// the design on a dropped panel; a face-down panel has no prizes, as a symbol design. The handlers
// address that design, never the design last pressed in the palette, which the user may have
// pressed since without dropping it here.
//
// Item i of the list is slot i of the design, from slot 0 to the last named one; a free slot
// among them (files of the earlier Windows program may hold such gaps) shows as a greyed
// "（空き）" and is an entry like any other. Every change of the prize table is a step of the undo
// stack it is given; undoing or redoing one shows that design's list with the entry selected.
// The count display shows the selected entry's count, or 0 with no entry selected; the spinner
// then changes nothing.
//
// Screen readers hear the preview by what it shows ("プレビュー: 剣", "プレビュー: 空"), the list
// by the design whose list it is ("剣の景品リスト"), the count labelled by 獲得数 and the spinner
// and the name entry by what they hold. A prize added is announced to them wherever the focus is
// ("「ABC」を追加しました"), by a notification of the frame that shows nothing on screen: the help
// label keeps its text, and the list shows the new entry.
//
// Ctrl+V on the preview drops there what the hand holds (engine/hand.h), as a drop with the mouse.
//
// F2 on a selected prize, or 名前を変える in the frame's context menu, edits its name in place,
// by the rules of the name entry: Enter keeps it (a step of undo, heard by screen readers as
// "「A」を「B」に変えました"), Escape or leaving the box drops it.
class PrizeEditor : public Frame
{
    Q_OBJECT
public:
    static constexpr int EnterKey = 13;

    // The help texts this frame shows, by their number in the window's table of help texts.
    enum HelpText : quint8 {
        TypeNewPrize = 4,
        PressNewPrize = 5,
        NoPrizes = 6,
        DoubleClickRemoves = 7,
    };

    PrizeEditor(ManualDrag &drag, const Hand &hand, const Board &board, PrizeTable &table,
                QUndoStack &undoStack, QWidget *parent = nullptr);

    PictureBox *Picture2() const { return m_picture2; }
    ListBox *List1() const { return m_list1; }
    Label *Label4() const { return m_label4; }
    Label *Label3() const { return m_label3; }
    UpDown *UpDown1() const { return m_upDown1; }
    CommandButton *Command2() const { return m_command2; }
    TextBox *Text1() const { return m_text1; }

    // The prize design whose list is shown; none before the first refill, for a symbol design
    // or for a face-down panel.
    std::optional<int> shownDesign() const { return m_shownDesign; }

    // Refills the frame for a design, or for Board::FaceDown.
    void ShowPrizeList(int design);
    void Picture2_DragDrop(PictureControl *source);
    void Picture2_KeyDown(QKeyCombination key);
    void Command2_Click();
    // Returns whether the key was taken: Enter is, every other key is left to the text box.
    bool Text1_KeyPress(int keyAscii);
    void List1_Click();
    void List1_DblClick();
    void List1_KeyDown(int key);
    void UpDown1_Change(int value);
    // F2: the selected prize's name edited in place; nothing for a free place.
    void renameSelectedEntry();
    // 名前を変える, F2.
    QAction *renameAction() const { return m_renameAction; }
    // The box the name is edited in while it is.
    TextBox *nameEdit() const { return m_nameEdit; }

    // The design's list as a drop of its palette image on the preview shows it, then the entry as
    // a click selects it: its count shown and the help text on removing (none: nothing selected,
    // the count 0). After an undo or a redo, and for a prize chosen elsewhere.
    void showEntry(int design, std::optional<int> entry);

    // Makes records the prize table in one step of the undo stack, such as a kept version brought
    // back, and says note in the help label. Done, undone or redone, the frame shows the entry
    // shown (a design and a slot) where one is given, and otherwise the list it showed, anew.
    void replaceRecords(const PrizeTable &records, const QString &note,
                        std::optional<std::pair<int, int>> shown = std::nullopt);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The help label is to show the window's help text of this number.
    void helpTextWanted(int text);
    // The help label is to show a note of the moment, such as that a removal can be undone.
    void noticeWanted(const QString &notice);
    // The help label is to show why Enter added nothing, such as a name the file cannot keep,
    // until a prize is added.
    void refusalWanted(const QString &refusal);
    // A prize was added to the list shown, by Enter or by a redo.
    void prizeAdded();
    // The prize table has changed: an entry was added, counted or removed, or such a change
    // was undone or redone.
    void prizeTableChanged();

private:
    class AddPrize;
    class CountPrize;
    class RemovePrize;
    class RenamePrize;
    class ReplaceRecords;

    void createControls();
    // Fills the list with the shown design's entries, none selected; keepScroll: at the place it
    // was scrolled to, when the same list is filled again after a change.
    void fillList(bool keepScroll);
    void appendItem(int slot);
    void showAddedEntry(int slot);
    void announceAdded(const QString &name);
    std::optional<int> selectedEntry() const;
    void selectEntry(std::optional<int> entry);
    void showCount();
    void removeSelectedEntry();
    void keepEditedName();
    void endRenaming();
    // The one way the prize table changes, for the user's changes and their undo and redo alike.
    void changeTable(const std::function<void(PrizeTable &)> &change);
    void namePreview();
    void nameList();

    const Hand &m_hand;
    const Board &m_board;
    PrizeTable &m_table;
    QUndoStack &m_undoStack;
    std::optional<int> m_shownDesign;

    PictureBox *m_picture2 = nullptr; // Picture2: the preview, and the drop target for a design
    ListBox *m_list1 = nullptr; // List1: the prize list of the shown design
    Label *m_label4 = nullptr; // Label4: the caption 獲得数 of the count
    Label *m_label3 = nullptr; // Label3: the count display, UpDown1's buddy
    UpDown *m_upDown1 = nullptr; // UpDown1: the spinner that changes the selected prize's count
    CommandButton *m_command2 = nullptr; // Command2: the new-prize button
    TextBox *m_text1 = nullptr; // Text1: the name entry for a new prize
    NoticeLabel *m_addedNotice = nullptr; // for screen readers alone: the prize last added
    QAction *m_renameAction = nullptr;
    TextBox *m_nameEdit = nullptr; // over the entry whose name is being changed
    std::optional<int> m_renaming;
};

} // namespace tessaron
