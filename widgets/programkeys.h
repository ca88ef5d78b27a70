#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QLineEdit;
class QObject;
class QWidget;

namespace tessaron {

// The program's keys, in one table: each key, what it does (in Japanese, as the help lists it and
// a menu names it) and the windows it works in. The windows bind their shortcuts from it
// (keyAction()), the controls that take keys themselves ask it (isProgramKey()), and ヘルプ lists
// it, so that what the help says is what the keys do. A window's shortcut missing from the table,
// or the table's missing from the window, fails a test.
//
//     ProgramKey::OpenHistory: Ctrl+H, in the main window and in 景品一覧, 記録の履歴を開く
enum class ProgramKey : quint8 {
    // Shortcuts: actions of their windows, wherever the focus is in them.
    OpenHelp,
    OpenOverview,
    OpenHistory,
    OpenStats,
    NextHint,
    Undo,
    Redo,
    EmptyHand,
    RenamePrize,
    Search,
    CloseWindow,
    // Keys the focused control takes.
    MoveFocus,
    ContextMenu,
    MoveInPalette,
    TakeIntoHand,
    PutFromHand,
    TurnPanelFaceDown,
    PressButton,
    AddTypedName,
    SelectPrize,
    RemovePrize,
    KeepOrDropName,
    StepCount,
    TypeCount,
    ChoosePrize,
    FindNext,
    ChooseBar,
};

// The windows of the program, in the order the help lists them.
enum class KeyWindow : quint8 {
    Main,
    Overview,
    History,
    Stats,
    Help,
};

struct KeyBinding
{
    ProgramKey key;
    QList<QKeySequence> sequences;
    // What the help shows for the keys where the sequences cannot say it ("0～9"); else empty.
    QString shownKeys;
    QList<KeyWindow> windows;
    // Where in the window the focus must be: 「パネル」; empty for anywhere in it.
    QString where;
    QString what;
    // An action of its windows (keyAction()), or a key the focused control takes.
    bool shortcut = false;
};

// Every key of the program, shortcuts first.
const QList<KeyBinding> &programKeys();
const KeyBinding &programKey(ProgramKey key);
QList<QKeySequence> keysOf(ProgramKey key);
// The keys as the help and a menu write them: "Ctrl+Shift+Z、Ctrl+Y".
QString keysText(ProgramKey key);
// Every window, in the order above.
QList<KeyWindow> keyWindows();
// The window's name as the help writes it: 「メインウインドウ」.
QString windowName(KeyWindow window);

// Whether the key pressed is one of key's, on the main keys or the keypad.
bool isProgramKey(ProgramKey key, QKeyCombination pressed);

// An action named what the key does, with its keys, shown in context menus as well; the caller
// connects it and adds it to its window.
QAction *keyAction(ProgramKey key, QObject *parent);
// An existing action (one of QUndoStack's, say) given the key's keys.
void bindKeys(QAction *action, ProgramKey key);
// The keys of a window with a search: Ctrl+F puts the focus in it with its text selected, Escape
// closes the window.
void addSearchKeys(QWidget *window, QLineEdit *search);

} // namespace tessaron
