#pragma once

#include <QString>

// The window's help texts as the help label shows them, by their number, and the notes it shows
// besides them. A click on the label walks through 1, 2 and 3; the prize data frame shows 4 to 7.
namespace helptexts {

inline const QString DragFromPalette
    = QStringLiteral("右の絵柄をドラッグ＆ドロップすることでパネル上に置けます"); // 1
inline const QString DragBetweenPanels
    = QStringLiteral("パネル上の絵柄も同様にドラッグ＆ドロップできます"); // 2
inline const QString RightClickTurnsOver = QStringLiteral("右クリックでパネルを裏返します"); // 3
inline const QString TypeNewPrize = QStringLiteral(
    "テキストボックスに新しい景品名を入力しEnterキーを押してくださいリストに追加されます"); // 4
inline const QString PressNewPrize
    = QStringLiteral("新しい景品名を追加するには「新しい景品」ボタンを押してください"); // 5
inline const QString NoPrizes = QStringLiteral("このカードは景品がありません"); // 6
inline const QString DoubleClickRemoves
    = QStringLiteral("リストの景品データはダブルクリックで消去できます"); // 7

// Notes of the moment the prize data frame shows in the help label.
inline const QString NoPrizeDesignShown
    = QStringLiteral("先に景品のある絵柄を白い枠にドロップしてください");
inline const QString EmptyNameRefused
    = QStringLiteral("景品名が空です。入力してから Enter キーを押してください");
inline const QString ListFull
    = QStringLiteral("景品は 41 件までです。ダブルクリックで消去してから追加してください");
inline const QString RemovalUndoable = QStringLiteral("消去しました。Ctrl+Z キーで元に戻せます");

} // namespace helptexts
