#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tessaron {

class NoticeLabel;

// The help texts and the help label that shows them. A click on the label walks a cycle
// through the first three texts, as Shift+F1 does; the prize data frame shows texts 4 to 7 (their
// numbers are its own) without moving the cycle, so the next click continues where the cycle stood.
class HelpMessages
{
public:
    // The texts of the click cycle.
    enum Text : quint8 {
        DragFromPalette = 1,
        DragBetweenPanels = 2,
        RightClickTurnsOver = 3,
    };

    explicit HelpMessages(NoticeLabel *helpLabel);

    // Activation: the texts are filled, the cycle starts at text 1 and the label shows it, or,
    // given one, a note of what is new at this start in its place (the board of the last close
    // that Ctrl+Z brings back); the next hint is then text 2 as ever.
    void start(const QString &firstNote = QString());
    // Shows help text `index` (1 to 7) without moving the cycle.
    void show(int index);
    // A message of the moment (a removal that can be undone, say) in the help label; the cycle
    // stays.
    void showNotice(const QString &notice);
    // Why the user's action was refused (a name the file cannot keep, say): a message of the
    // moment that stands until the action goes through. withdrawRefusal() then shows again, without
    // announcing it anew, what the label showed before: the help text, or the message it covered.
    // Refusals that follow one another cover the same text; any other text the label shows ends
    // the refusal.
    void showRefusal(const QString &refusal);
    void withdrawRefusal();
    void showNextHint();

    QString HelpText(int index) const { return m_helpText.at(index); }
    // Every note of the moment the label may show, besides the help texts: each must fit the
    // label's box, two lines, and a test measures every one. A note shown anywhere joins this list.
    static QStringList notes();
    quint8 HelpIndex() const { return m_helpIndex; }

private:
    void showIndex(quint8 index);
    void announce(const QString &text);

    NoticeLabel *m_helpLabel;
    // What the refusal the label shows covers; none when it shows no refusal.
    std::optional<QString> m_coveredByRefusal;
    std::array<QString, 11> m_helpText;
    quint8 m_helpIndex = 0;
};

} // namespace tessaron
