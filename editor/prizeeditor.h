#pragma once

#include "records/prizerecords.h"
#include "widgets/frame.h"

#include <optional>
#include <utility>

class QAction;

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
class TextBox;
class UpDown;

// The prize data frame 景品データ: shows the prize list of the design dropped on the preview box
// and lets the user add prizes, see and change how many were won, and remove entries. It owns its
// controls; what it has to say goes to the window's help label by signal.
//
// The list shown is that of the design the dropped picture shows: a palette image's design, or
// the design on a dropped panel; a face-down panel has no prizes, as a symbol design. The handlers
// address that design, never the design last pressed in the palette, which the user may have
// pressed since without dropping it here.
//
// Item i of the list is slot i of the design, from slot 0 to the last named one; a free slot
// among them (files of the earlier Windows program may hold such gaps) shows as a greyed
// "（空き）" and is an entry like any other. It changes the records only through the records model
// (PrizeRecords), each change a step of undo, and shows what the model tells: undoing or redoing a
// step shows that design's list with the entry selected.
// The count display shows the selected entry's count, or 0 with no entry selected; the spinner
// then changes nothing.
//
// Screen readers hear the preview by what it shows ("プレビュー: 剣", "プレビュー: 空"), the list
// by the design whose list it is ("剣の景品リスト"), the count labelled by 獲得数 and the spinner
// and the name entry by what they hold. A prize added is announced to them wherever the focus is
// ("「ABC」を追加しました"), by a notification of the frame that shows nothing on screen: the help
// label keeps its text, and the list shows the new entry.
//
// Ctrl+V on the preview drops there what the hand holds (widgets/hand.h), as a drop with the mouse.
//
// F2 on a selected prize, or 名前を変える in the frame's context menu, edits its name in place,
// by the rules of the name entry: Enter keeps it (a step of undo, heard by screen readers as
// "「A」を「B」に変えました"), Escape or leaving the box drops it.
class PrizeEditor : public Frame
{
    Q_OBJECT
public:
    // The help texts this frame shows, by their number in the window's table of help texts.
    enum HelpText : quint8 {
        TypeNewPrize = 4,
        PressNewPrize = 5,
        NoPrizes = 6,
        DoubleClickRemoves = 7,
    };

    PrizeEditor(ManualDrag &drag, const Hand &hand, const Board &board, PrizeRecords &records,
                QWidget *parent = nullptr);

    // The drop target that shows the design whose list is shown.
    PictureBox *preview() const { return m_preview; }
    ListBox *prizeList() const { return m_prizeList; }
    // 獲得数, the caption of the count.
    Label *countCaption() const { return m_countCaption; }
    Label *countDisplay() const { return m_countDisplay; }
    // Steps the selected prize's count; typed digits and Enter set it.
    UpDown *countSpinner() const { return m_countSpinner; }
    // 新しい景品: opens the name entry for a new prize.
    CommandButton *newPrizeButton() const { return m_newPrizeButton; }
    TextBox *nameEntry() const { return m_nameEntry; }

    // The prize design whose list is shown; none before the first refill, for a symbol design
    // or for a face-down panel.
    std::optional<int> shownDesign() const { return m_shownDesign; }

    // Refills the frame for a design, or for Board::FaceDown.
    void showPrizeList(int design);
    // A picture dropped on the preview: its design's list shown.
    void dropOnPreview(PictureControl *source);
    void previewKeyPressed(QKeyCombination key);
    // 新しい景品 pressed: the name entry takes the focus, its text selected.
    void startNewPrize();
    // Enter in the name entry: the name typed added to the shown design's list, into its first
    // free place, or refused with a note (no design shown, the list full, a name the file cannot
    // keep).
    void addTypedPrize();
    // An entry selected or clicked: its count shown.
    void showSelectedCount();
    // A double click, or Delete: the selected entry removed.
    void removeSelectedEntry();
    void prizeListKeyPressed(int key);
    // The spinner's value: the selected prize's count.
    void setSelectedCount(int count);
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

private:
    void createControls();
    // Fills the list with the shown design's entries, none selected; keepScroll: at the place it
    // was scrolled to, when the same list is filled again after a change.
    void fillList(bool keepScroll);
    void appendItem(int slot);
    void showAddedEntry(int slot);
    void announceAdded(const QString &name);
    // What the records tell, shown: the list where the change is, the entry selected.
    void showAdded(PrizePlace place, RecordsStep step);
    void showCounted(PrizePlace place, RecordsStep step);
    void showRemoved(PrizePlace place, RecordsStep step);
    void showRenamed(PrizePlace place, const QString &from, const QString &to);
    void showReplaced(const QString &why, std::optional<PrizePlace> shown, RecordsStep step);
    const PrizeTable &table() const { return m_records.table(); }
    std::optional<int> selectedEntry() const;
    void selectEntry(std::optional<int> entry);
    void showCount();
    void keepEditedName();
    void endRenaming();
    void namePreview();
    void nameList();

    const Hand &m_hand;
    const Board &m_board;
    PrizeRecords &m_records;
    std::optional<int> m_shownDesign;

    PictureBox *m_preview = nullptr;
    ListBox *m_prizeList = nullptr;
    Label *m_countCaption = nullptr;
    Label *m_countDisplay = nullptr; // the spinner's buddy
    UpDown *m_countSpinner = nullptr;
    CommandButton *m_newPrizeButton = nullptr;
    TextBox *m_nameEntry = nullptr;
    NoticeLabel *m_addedNotice = nullptr; // for screen readers alone: the prize last added
    QAction *m_renameAction = nullptr;
    TextBox *m_nameEdit = nullptr; // over the entry whose name is being changed
    std::optional<int> m_renaming;
};

} // namespace tessaron
