#pragma once

#include "engine/frame.h"

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tessaron {

class Board;
class Label;
class ManualDrag;
class PictureBox;
class PictureControl;
class PrizeTable;
class UpDown;

// The prize data frame Frame2: shows the prize list of the design dropped on the preview box and
// lets the user add prizes, see and change how many were won, and remove entries. It owns its
// controls; what it has to say goes to the window's help label by signal.
//
// The handlers address the design whose list is shown, the design of the last refill, and never the
// design last pressed in the palette: the user may press another design without dropping it here,
// and a name typed into one design's list must not land in another's records.
//
// Screen readers hear the preview by what it shows ("プレビュー: 剣", "プレビュー: 空"), the list
// by the design whose list it is ("剣の景品リスト"), the count labelled by 獲得数 and the spinner
// and the name entry by what they hold.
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

    PrizeEditor(ManualDrag &drag, const Board &board, PrizeTable &table, QWidget *parent = nullptr);

    PictureBox *Picture2() const { return m_picture2; }
    QListWidget *List1() const { return m_list1; }
    Label *Label4() const { return m_label4; }
    Label *Label3() const { return m_label3; }
    UpDown *UpDown1() const { return m_upDown1; }
    QPushButton *Command2() const { return m_command2; }
    QLineEdit *Text1() const { return m_text1; }

    // The prize design whose list is shown; none before the first refill or for a symbol design.
    std::optional<int> shownDesign() const { return m_shownDesign; }

    void ShowPrizeList();
    void Picture2_DragDrop(PictureControl *source);
    void Command2_Click();
    // Returns whether the key was taken: Enter is, every other key is left to the text box.
    bool Text1_KeyPress(int keyAscii);
    void List1_Click();
    void List1_DblClick();
    void UpDown1_Change(int value);

signals:
    // The help label is to show the window's help text of this number.
    void helpTextWanted(int text);
    // The help label is to show a note of the moment, such as why a name was refused.
    void noticeWanted(const QString &notice);

private:
    void createControls();
    void namePreview();
    void nameList();

    const Board &m_board;
    PrizeTable &m_table;
    std::optional<int> m_shownDesign;

    PictureBox *m_picture2 = nullptr; // Picture2: the preview, and the drop target for a design
    QListWidget *m_list1 = nullptr; // List1: the prize list of the shown design
    Label *m_label4 = nullptr; // Label4: the caption 獲得数 of the count
    Label *m_label3 = nullptr; // Label3: the count display, UpDown1's buddy
    UpDown *m_upDown1 = nullptr; // UpDown1: the spinner that changes the selected prize's count
    QPushButton *m_command2 = nullptr; // Command2: the new-prize button
    QLineEdit *m_text1 = nullptr; // Text1: the name entry for a new prize
};

} // namespace tessaron
