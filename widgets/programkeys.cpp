/*
 * Builds the program's key table once and answers every question about keys from it.
 * makeProgramKeys() fills one row for each ProgramKey through two helpers that differ only in the
 * shortcut flag, and programKeys() keeps the result in a function-local static. programKey() and
 * every function after it look rows up there. Windows turn rows into QActions with keyAction() or
 * bindKeys(), and controls that handle keys themselves test a press with isProgramKey(). A
 * sequence may sit in more than one row where the rows' windows or places of focus differ, as
 * Ctrl+F, Escape and Return do.
 */
#include "widgets/programkeys.h"

#include <QAction>
#include <QLineEdit>

#include <algorithm>

namespace tessaron {

namespace {

using Window = KeyWindow;

// An action of its windows, wherever the focus is in them or, given where, in that part.
KeyBinding shortcut(ProgramKey key, const QList<QKeySequence> &keys, const QList<Window> &windows,
                    const QString &what, const QString &where = QString())
{
    // The braces follow KeyBinding's field order, so where comes before what here although the
    // parameters take them the other way round; shownKeys stays empty.
    return {key, keys, {}, windows, where, what, true};
}

// A key the control with the focus takes.
KeyBinding controlKey(ProgramKey key, const QList<QKeySequence> &keys, const QList<Window> &windows,
                      const QString &where, const QString &what)
{
    return {key, keys, {}, windows, where, what, false};
}

QList<KeyBinding> makeProgramKeys()
{
    // searched and closed leave out Main, so in the main window Ctrl+F stays OpenOverview and
    // Escape stays EmptyHand, and no two shortcut rows of one window share a key.
    const QList<Window> every = keyWindows();
    const QList<Window> main {Window::Main};
    const QList<Window> searched {Window::Overview, Window::History, Window::Help};
    const QList<Window> closed {Window::Overview, Window::History, Window::Stats, Window::Help};
    const QList<Window> undone {Window::Main, Window::History};
    // TypeCount takes any digit, which no list of sequences can spell, so its sequences stay
    // empty: keysOf() gives an empty list, isProgramKey() is false for every press, and keysText()
    // shows the text set next.
    KeyBinding typeCount
        = controlKey(ProgramKey::TypeCount, {}, main, QStringLiteral("獲得数"),
                     QStringLiteral("獲得数を打ち込み、Enter で決める（Escape でやめる）"));
    typeCount.shownKeys = QStringLiteral("0～9、Enter、Backspace、Escape");
    // Shortcut rows first, then the keys of focused controls; programKeys() returns them in this
    // order.
    return {
        shortcut(ProgramKey::OpenHelp, {Qt::Key_F1}, every, QStringLiteral("ヘルプを開く")),
        shortcut(ProgramKey::OpenOverview, {Qt::CTRL | Qt::Key_F}, main,
                 QStringLiteral("景品一覧を開く")),
        shortcut(ProgramKey::OpenHistory, {Qt::CTRL | Qt::Key_H}, {Window::Main, Window::Overview},
                 QStringLiteral("記録の履歴を開く")),
        shortcut(ProgramKey::OpenStats, {Qt::CTRL | Qt::Key_T}, {Window::Main, Window::Overview},
                 QStringLiteral("統計を開く")),
        shortcut(ProgramKey::NextHint, {Qt::SHIFT | Qt::Key_F1}, main,
                 QStringLiteral("説明に次のヒントを出す（説明のクリックと同じ）")),
        shortcut(ProgramKey::Undo, {Qt::CTRL | Qt::Key_Z}, undone,
                 QStringLiteral("直前の変更を元に戻す。起動して最初の Ctrl+Z は前回の盤面に戻す")),
        shortcut(ProgramKey::Redo, {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}, undone,
                 QStringLiteral("元に戻した変更をやり直す")),
        shortcut(ProgramKey::EmptyHand, {Qt::Key_Escape}, main,
                 QStringLiteral("手に持った絵柄を手放す")),
        shortcut(ProgramKey::RenamePrize, {Qt::Key_F2}, main, QStringLiteral("名前を変える"),
                 QStringLiteral("景品データ")),
        shortcut(ProgramKey::Search, {Qt::CTRL | Qt::Key_F}, searched,
                 QStringLiteral("検索欄に移る")),
        shortcut(ProgramKey::CloseWindow, {Qt::Key_Escape}, closed,
                 QStringLiteral("ウインドウを閉じる")),

        controlKey(ProgramKey::MoveFocus, {Qt::Key_Tab, Qt::SHIFT | Qt::Key_Tab}, every, QString(),
                   QStringLiteral("次の（Shift で前の）コントロールに移る")),
        controlKey(ProgramKey::ContextMenu, {Qt::Key_Menu, Qt::SHIFT | Qt::Key_F10}, main,
                   QStringLiteral("盤面、絵柄、景品データ"),
                   QStringLiteral("ほかのウインドウを開くメニューを出す")),
        controlKey(
            ProgramKey::MoveInPalette,
            {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End},
            main, QStringLiteral("絵柄"), QStringLiteral("絵柄を移る（Home で最初、End で最後）")),
        controlKey(ProgramKey::TakeIntoHand, QKeySequence::keyBindings(QKeySequence::Copy), main,
                   QStringLiteral("絵柄、パネル"),
                   QStringLiteral("絵柄を手に取る（システムのクリップボードは使わない）")),
        controlKey(ProgramKey::PutFromHand, QKeySequence::keyBindings(QKeySequence::Paste), main,
                   QStringLiteral("パネル、プレビュー"),
                   QStringLiteral("手に持った絵柄を置く（ドロップと同じ）")),
        controlKey(ProgramKey::TurnPanelFaceDown, {Qt::Key_Delete}, main, QStringLiteral("パネル"),
                   QStringLiteral("パネルを裏返す（右クリックと同じ）")),
        controlKey(ProgramKey::PressButton, {Qt::Key_Return, Qt::Key_Space}, every,
                   QStringLiteral("ボタン"), QStringLiteral("ボタンを押す")),
        controlKey(ProgramKey::AddTypedName, {Qt::Key_Return}, main,
                   QStringLiteral("景品名の入力欄"), QStringLiteral("入力した景品を追加する")),
        controlKey(
            ProgramKey::SelectPrize,
            {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End},
            main, QStringLiteral("景品リスト"), QStringLiteral("景品を選び、獲得数を見る")),
        controlKey(ProgramKey::RemovePrize, {Qt::Key_Delete}, main, QStringLiteral("景品リスト"),
                   QStringLiteral("選んだ景品を消す（ダブルクリックと同じ。Ctrl+Z で戻せる）")),
        controlKey(ProgramKey::KeepOrDropName, {Qt::Key_Return, Qt::Key_Escape}, main,
                   QStringLiteral("名前を変えている景品"),
                   QStringLiteral("Enter で新しい名前にし、Escape でやめる")),
        controlKey(
            ProgramKey::StepCount, {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown},
            main, QStringLiteral("獲得数"),
            QStringLiteral("獲得数を 1 ずつ（Page Up、Page Down は 10 ずつ）増やす・減らす")),
        typeCount,
        controlKey(ProgramKey::ChoosePrize, {Qt::Key_Return}, {Window::Overview},
                   QStringLiteral("景品の表"),
                   QStringLiteral("その景品をメインウインドウの景品データに出す")),
        controlKey(ProgramKey::FindNext, {Qt::Key_Return}, {Window::Help}, QStringLiteral("検索欄"),
                   QStringLiteral("次に見つかった所に移る")),
        controlKey(ProgramKey::ChooseBar,
                   {Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                    Qt::Key_End},
                   {Window::Stats}, QStringLiteral("グラフ"),
                   QStringLiteral("棒を移り、その数を出す（Home で最初、End で最後）")),
    };
}

} // namespace

const QList<KeyBinding> &programKeys()
{
    // Built on the first call and kept for the program's life. C++ runs this initialisation once
    // even when threads race to it, so references into the list stay valid.
    static const QList<KeyBinding> keys = makeProgramKeys();
    return keys;
}

// Linear search for key's row. The table has exactly one row for each ProgramKey enumerator, so
// the search always ends on a row; a new enumerator needs its row in makeProgramKeys() before
// anything looks it up.
const KeyBinding &programKey(ProgramKey key)
{
    const QList<KeyBinding> &keys = programKeys();
    return *std::find_if(keys.cbegin(), keys.cend(),
                         [key](const KeyBinding &binding) { return binding.key == key; });
}

QList<QKeySequence> keysOf(ProgramKey key)
{
    return programKey(key).sequences;
}

// A set shownKeys wins; otherwise each sequence in the platform's own spelling (NativeText),
// joined in table order, so Redo lists Ctrl+Shift+Z before Ctrl+Y.
QString keysText(ProgramKey key)
{
    const KeyBinding &binding = programKey(key);
    if (!binding.shownKeys.isEmpty())
        return binding.shownKeys;
    QStringList texts;
    for (const QKeySequence &sequence : binding.sequences)
        texts << sequence.toString(QKeySequence::NativeText);
    return texts.join(QStringLiteral("、"));
}

QList<KeyWindow> keyWindows()
{
    return {KeyWindow::Main, KeyWindow::Overview, KeyWindow::History, KeyWindow::Stats,
            KeyWindow::Help};
}

QString windowName(KeyWindow window)
{
    switch (window) {
    case KeyWindow::Main:
        return QStringLiteral("メインウインドウ");
    case KeyWindow::Overview:
        return QStringLiteral("景品一覧");
    case KeyWindow::History:
        return QStringLiteral("記録の履歴");
    case KeyWindow::Stats:
        return QStringLiteral("統計");
    case KeyWindow::Help:
        return QStringLiteral("ヘルプ");
    }
    // Reached only by a value that is none of the five enumerators, which gets an empty name.
    return {};
}

// Qt adds KeypadModifier to keys read from the keypad, and no table sequence carries it; stripping
// it lets the keypad's Up arrow equal the plain Key_Up of StepCount. Every row holds one-chord
// sequences, so a single pressed combination compares whole.
bool isProgramKey(ProgramKey key, QKeyCombination pressed)
{
    const QKeySequence plain(
        QKeyCombination(pressed.keyboardModifiers() & ~Qt::KeypadModifier, pressed.key()));
    return keysOf(key).contains(plain);
}

QAction *keyAction(ProgramKey key, QObject *parent)
{
    // The parent owns the action; its text is the row's description.
    auto *action = new QAction(programKey(key).what, parent);
    bindKeys(action, key);
    return action;
}

void bindKeys(QAction *action, ProgramKey key)
{
    // Replaces any shortcuts the action had; Qt treats the list's first as the primary one.
    action->setShortcuts(keysOf(key));
    action->setShortcutVisibleInContextMenu(true);
}

void addSearchKeys(QWidget *window, QLineEdit *search)
{
    QAction *find = keyAction(ProgramKey::Search, window);
    // search is the connection's context, so the connection goes when the line edit does. Both
    // actions are added to window, whose default window-wide shortcut context lets them fire
    // wherever the focus is inside it.
    QObject::connect(find, &QAction::triggered, search, [search] {
        search->setFocus(Qt::ShortcutFocusReason);
        search->selectAll();
    });
    window->addAction(find);
    QAction *close = keyAction(ProgramKey::CloseWindow, window);
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
}

} // namespace tessaron
