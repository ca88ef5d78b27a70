#pragma once

#include <QWidget>

#include <memory>
#include <optional>

namespace tessaron {

class Board;
class Frame;
class HelpMessages;
class Label;
class ManualDrag;

// The one window: it composes the board, the palette, the help label and the prize data frame,
// and carries the order of start-up and closing.
class Form1 : public QWidget
{
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // The whole start-up: Form_Load, the window shown at the centre of the screen, Form_Activate.
    // Returns the message of a failure that must end the program; nothing has been shown of it.
    std::optional<QString> start();

    void Form_Load();
    std::optional<QString> Form_Activate();
    void Form_QueryUnload();

    Board &board() const { return *m_board; }
    HelpMessages &help() const { return *m_help; }
    ManualDrag &drag() const { return *m_drag; }
    Label *Label1() const { return m_label1; }
    Frame *Frame2() const { return m_frame2; }
    Frame *Frame3() const { return m_frame3; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createHelpFrame();
    void showCentred();

    ManualDrag *m_drag = nullptr;
    Board *m_board = nullptr;
    Frame *m_frame3 = nullptr;
    Label *m_label1 = nullptr;
    Frame *m_frame2 = nullptr;
    std::unique_ptr<HelpMessages> m_help;
};

} // namespace tessaron
