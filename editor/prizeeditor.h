#pragma once

#include <QObject>

#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tessaron {

class Board;
class Frame;
class HelpMessages;
class Label;
class ManualDrag;
class PictureBox;
class PictureControl;
class PrizeTable;
class UpDown;

// The prize data frame: shows the prize list of the design dropped on the preview box and lets the
// user add prizes, see and change how many were won, and remove entries.
//
// The handlers address the design whose list is shown, the design of the last refill, and never the
// design last pressed in the palette: the user may press another design without dropping it here,
// and a name typed into one design's list must not land in another's records.
class PrizeEditor : public QObject
{
    Q_OBJECT
public:
    static constexpr int EnterKey = 13;

    PrizeEditor(Frame *frame2, ManualDrag &drag, const Board &board, HelpMessages &help,
                PrizeTable &table);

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
    void UpDown1_Change();

private:
    void createControls(Frame *frame2);
    // Why the name cannot be kept in the prize file, or nothing when it can.
    std::optional<QString> refusalOf(const QString &name) const;

    const Board &m_board;
    HelpMessages &m_help;
    PrizeTable &m_table;
    std::optional<int> m_shownDesign;

    PictureBox *m_picture2 = nullptr;
    QListWidget *m_list1 = nullptr;
    Label *m_label4 = nullptr;
    Label *m_label3 = nullptr;
    UpDown *m_upDown1 = nullptr;
    QPushButton *m_command2 = nullptr;
    QLineEdit *m_text1 = nullptr;
};

} // namespace tessaron
