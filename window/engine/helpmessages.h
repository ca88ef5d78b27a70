#pragma once

#include <QString>

#include <array>

namespace tessaron {

class Label;

// The help texts and the help label Label1 that shows them. A click on the label walks a cycle
// through the first three texts; other parts of the window show texts 4 to 7 without moving the
// cycle, so the next click continues where the cycle stood.
class HelpMessages
{
public:
    enum Text : quint8 {
        DragFromPalette = 1,
        DragBetweenPanels = 2,
        RightClickTurnsOver = 3,
        TypeNewPrize = 4,
        PressNewPrize = 5,
        NoPrizes = 6,
        DoubleClickRemoves = 7,
    };

    explicit HelpMessages(Label *label1);

    // Activation: the texts are filled, the cycle starts at text 1 and the label shows it.
    void start();
    void show(Text text);
    // A message of the moment (why an entry was refused, say) in the help label; the cycle stays.
    void showNotice(const QString &notice);
    void Label1_Click();

    QString HelpText(int index) const { return m_helpText.at(index); }
    quint8 HelpIndex() const { return m_helpIndex; }

private:
    void showIndex(quint8 index);

    Label *m_label1;
    std::array<QString, 11> m_helpText;
    quint8 m_helpIndex = 0;
};

} // namespace tessaron
