/*
 * Builds the program's HTML help page as one string from four sections: the window's parts, a key
 * table per window, where the records are kept, and how to bring changes back. Every text is
 * escaped before it goes into markup. Key names come from keysText() and programKey(), so the page
 * follows the key bindings as they are defined. helpKeyRows() sets the order of the key tables:
 * windows in keyWindows() order, and within each window the bindings in programKeys() order.
 */
#include "app/helppage.h"

#include <optional>

namespace tessaron {

namespace {

QString escaped(const QString &text)
{
    // toHtmlEscaped() turns <, >, & and " into entities, so a name holding "<" shows as text
    // instead of opening a tag.
    return text.toHtmlEscaped();
}

QString heading(const QString &text)
{
    return QStringLiteral("<h2>%1</h2>").arg(escaped(text));
}

QString paragraph(const QString &text)
{
    return QStringLiteral("<p>%1</p>").arg(escaped(text));
}

// A part of the window, or a window: its name, the keys that reach it, what it does.
QString part(const QString &name, const QString &keys, const QString &what)
{
    // With no keys the title is the name alone; with keys K, a name N reads N（K）, in full-width
    // parentheses.
    const QString title = keys.isEmpty() ? name : QStringLiteral("%1（%2）").arg(name, keys);
    return QStringLiteral("<p><b>%1</b>：%2</p>").arg(escaped(title), escaped(what));
}

QString partsSection()
{
    // Key names go into the texts with arg() before part() escapes the whole text, so key texts
    // with markup characters still show as written.
    return heading(QStringLiteral("ウインドウの各部"))
        + part(QStringLiteral("盤面（20 枚のパネル）"), {},
               QStringLiteral("右の絵柄をパネルへドラッグ＆ドロップすると置けます。パネルの絵柄も"
                              "ほかのパネルへドラッグ＆ドロップで写せます。右クリックでそのパネル"
                              "を、「すべて裏返す」ですべてのパネルを裏返します。閉じたときの盤面は"
                              "残され、起動するとすべて裏で始まりますが、最初の %1 で前回の盤面に"
                              "戻ります。")
                   .arg(keysText(ProgramKey::Undo)))
        + part(QStringLiteral("絵柄（パレット）"), {},
               QStringLiteral(
                   "40 の絵柄です。押した絵柄をパネルか、景品データの白い枠（プレビュー）"
                   "へドラッグ＆ドロップします。"))
        + part(QStringLiteral("景品データ"), {},
               QStringLiteral("プレビューに置いた絵柄の景品リストです。「新しい景品」を押して名前を"
                              "入力し Enter キーで追加、リストの景品をクリックすると獲得数が出て、"
                              "その矢印で増やしたり減らしたりできます。ダブルクリックか %1 で消去、"
                              "%2 で名前を変えます。変更はその場で保存されます。")
                   .arg(keysText(ProgramKey::RemovePrize), keysText(ProgramKey::RenamePrize)))
        + part(QStringLiteral("説明"), keysText(ProgramKey::NextHint),
               QStringLiteral("ヒントと、そのときのお知らせが出ます。クリックか %1 で次のヒントに"
                              "なります。")
                   .arg(keysText(ProgramKey::NextHint)))
        + part(windowName(KeyWindow::Overview), keysText(ProgramKey::OpenOverview),
               QStringLiteral("すべての絵柄の景品を 1 つの表で見られます。景品名か絵柄の名前で"
                              "絞り込み、列の見出しで並べ替え、CSV に書き出せます。景品で Enter "
                              "キーかダブルクリックすると、景品データにその景品が出ます。"))
        + part(windowName(KeyWindow::History), keysText(ProgramKey::OpenHistory),
               QStringLiteral("残された記録の版の一覧です。版を選ぶと今の記録との違いが出て、その版"
                              "に戻したり、選んだ違いだけを取り込んだりできます。同期ツールの競合"
                              "コピーもここで取り込めます。"))
        + part(windowName(KeyWindow::Stats), keysText(ProgramKey::OpenStats),
               QStringLiteral("獲得の記録から、日ごとか週ごとに獲得した景品の数をグラフと表で"
                              "見られます。獲得数を 3 増やせば 3 の獲得です。絵柄ごとの合計と、"
                              "この起動での獲得も出ます。グラフの棒は矢印キーで移れ、"
                              "「画像として保存…」で PNG に保存できます。記録を始める前の分は、"
                              "保存された版の時刻から数えます。"))
        + part(windowName(KeyWindow::Help), keysText(ProgramKey::OpenHelp),
               QStringLiteral("このページです。どのウインドウからも開けます。%1 で検索欄に移り、"
                              "Enter キーで次に見つかった所に移ります。")
                   .arg(keysText(ProgramKey::Search)))
        + paragraph(
               QStringLiteral("盤面、絵柄、景品データの右クリック（パネルと絵柄はメニュー"
                              "キーか Shift+F10）のメニューから、ほかのウインドウを開けます。"));
}

QString keysSection()
{
    QString html = heading(QStringLiteral("キー"));
    std::optional<KeyWindow> window;
    for (const HelpKeyRow &row : helpKeyRows()) {
        // Rows arrive grouped by window, so each change of window closes the previous table and
        // opens a heading and a new one; the optional starts empty, so the first row closes
        // nothing.
        if (row.window != window) {
            if (window)
                html += QStringLiteral("</table>");
            window = row.window;
            html += QStringLiteral("<h3>%1</h3>").arg(escaped(windowName(row.window)))
                + QStringLiteral("<table border=\"1\" cellpadding=\"3\" cellspacing=\"0\">"
                                 "<tr><th>キー</th><th>場所</th><th>すること</th></tr>");
        }
        const KeyBinding &binding = programKey(row.key);
        // A binding with no place given is listed as usable everywhere.
        const QString where = binding.where.isEmpty() ? QStringLiteral("どこでも") : binding.where;
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(escaped(keysText(row.key)), escaped(where), escaped(binding.what));
    }
    // The last table is closed here; with no rows at all, the heading is followed only by this
    // closing tag.
    return html + QStringLiteral("</table>");
}

QString placesSection(const HelpPlaces &places)
{
    // The version places are joined with the Japanese list comma into one line.
    return heading(QStringLiteral("記録の置き場所"))
        + part(QStringLiteral("景品データの記録"), {}, places.records)
        + part(QStringLiteral("記録の版"), {}, places.versions.join(QStringLiteral("、")))
        + paragraph(QStringLiteral("版は、記録を開いたときの内容、ほかのプログラムが変えた内容、"
                                   "版に戻す前の内容などで、記録の履歴から見比べて戻せます。"))
        + part(QStringLiteral("前回の盤面"), {}, places.keptBoard);
}

QString bringingBackSection()
{
    return heading(QStringLiteral("元に戻すには"))
        + paragraph(QStringLiteral("%1 で直前の変更（パネル、景品の追加・獲得数・消去・名前）を元に"
                                   "戻し、%2 でやり直します。ウインドウを閉じるまで、いくつでも"
                                   "戻せます。")
                        .arg(keysText(ProgramKey::Undo), keysText(ProgramKey::Redo)))
        + paragraph(QStringLiteral("起動するとパネルはすべて裏になりますが、起動して最初の %1 で"
                                   "前回閉じたときの盤面に戻ります。")
                        .arg(keysText(ProgramKey::Undo)))
        + paragraph(
               QStringLiteral("閉じる前の記録や、ほかのプログラムに変えられる前の記録は、記録の"
                              "履歴（%1）で版を選び、「この版に戻す」か、違いを選んで「選んだ"
                              "行を入れる」で戻します。戻すのも %2 で元に戻せます。")
                   .arg(keysText(ProgramKey::OpenHistory), keysText(ProgramKey::Undo)));
}

} // namespace

QList<HelpKeyRow> helpKeyRows()
{
    QList<HelpKeyRow> rows;
    for (const KeyWindow window : keyWindows()) {
        for (const KeyBinding &binding : programKeys()) {
            // A binding that belongs to several windows gets a row under each of them.
            if (binding.windows.contains(window))
                rows.append({window, binding.key});
        }
    }
    return rows;
}

QString helpPage(const HelpPlaces &places)
{
    // The sections follow in a fixed order: parts, keys, places, then bringing back.
    return QStringLiteral("<html><body><h1>Tessaron のヘルプ</h1>") + partsSection() + keysSection()
        + placesSection(places) + bringingBackSection() + QStringLiteral("</body></html>");
}

} // namespace tessaron
