// The overview's rows over a prize table: which prizes it lists and how, what a search finds,
// the orders it sorts in, the totals, and how a change of the table reaches a view.
#include "format/prizetable.h"
#include "overview/prizelistfilter.h"
#include "overview/prizelistmodel.h"

#include "cp932.h"

#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

using namespace tessaron;

namespace {

// One prize to seed a table with; tableWith narrows its count to quint8, so the counts used here
// stay within 0 to 255.
struct Seed
{
    int design;
    int slot;
    QString name;
    int count;
};

// Stores each seed's name, converted by cp932, and then sets its count. The stored name is what
// makes a slot a listed prize: the first test shows that a count set on an unnamed slot adds no
// row.
PrizeTable tableWith(const QList<Seed> &seeds)
{
    PrizeTable table;
    for (const Seed &seed : seeds) {
        table.storeEntry(seed.design, seed.slot, cp932(seed.name));
        table.setCount(seed.design, seed.slot, quint8(seed.count));
    }
    return table;
}

// Names in all spellings, and a few designs' own names to find: 剣 is design 12, ケーキ 19.
const QList<Seed> Spellings {
    {9, 0, "ガム", 1},        {9, 1, "ｶﾞﾑ", 2},
    {9, 2, "がむ", 3},        {10, 0, "Apple", 4},
    {10, 1, "ａｐｐｌｅ", 5}, {12, 0, "ルビーの指輪", 6},
    {12, 1, "木刀", 7},       {13, 0, "ルビー", 8},
    {13, 3, "①等賞", 9},      {19, 0, "いちごのショート", 10},
};

// The column's texts, top to bottom, as a view shows them.
QStringList column(const QAbstractItemModel &model, int column)
{
    QStringList texts;
    // Reads only the display role of the given model. It serves the list model and a filter over
    // it alike, and gives the rows in whatever order that model presents them.
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, column).data().toString();
    return texts;
}

QStringList names(const QAbstractItemModel &model)
{
    return column(model, PrizeListModel::NameColumn);
}

// The first row of each report of rows inserted or removed.
QList<int> firstRows(const QSignalSpy &spy)
{
    QList<int> rows;
    // rowsInserted and rowsRemoved carry (parent, first, last), so argument 1 is the first row; a
    // report covering several rows counts once.
    for (const QList<QVariant> &report : spy)
        rows << report.at(1).toInt();
    return rows;
}

// The first row of each report of rows changed.
QList<int> firstChangedRows(const QSignalSpy &spy)
{
    QList<int> rows;
    // dataChanged carries (topLeft, bottomRight, roles), so the first changed row is topLeft's
    // row.
    for (const QList<QVariant> &report : spy)
        rows << report.at(0).value<QModelIndex>().row();
    return rows;
}

// The edit made to the table before refresh() in the refresh test; None checks that a refresh with
// nothing to report sends no signals.
enum class TableChange { Add, Count, Remove, PutBack, None };

} // namespace

// Lets TableChange serve as a QTest data column, which holds its values in QVariant.
Q_DECLARE_METATYPE(TableChange)

class PrizeListTest : public QObject
{
    Q_OBJECT

private slots:
    void rows_areNamedPrizesWithDesignNameAndPicture()
    {
        // Seeded out of palette order: design 20 comes first and design 8 last.
        PrizeTable table = tableWith({{20, 0, "a", 1}, {20, 2, "c", 12}, {8, 40, "last", 99}});
        table.setCount(20, 1, 5); // the count of a gap, which is no prize
        const PrizeListModel model(table);
        // Three rows, because the count on slot 20,1 alone makes no prize; the three columns are
        // design, name and count.
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 3);
        QCOMPARE(column(model, PrizeListModel::DesignColumn),
                 (QStringList {"プレゼント", "金メダル", "金メダル"}));
        // Rows follow the table, not the order of storing: design 8 comes before design 20, and
        // within design 20 slot 0 comes before slot 2.
        QCOMPARE(names(model), (QStringList {"last", "a", "c"}));
        QCOMPARE(column(model, PrizeListModel::CountColumn), (QStringList {"99", "1", "12"}));
        // Row 2 is c, which keeps its table slot 2 even though slot 1 before it is a gap.
        QCOMPARE(model.prize(2).slot, 2);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("絵柄"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("景品名"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("獲得数"));

        // The design's own picture, whole at 64 pixels: the pixels of its file.
        const auto icon = model.index(1, PrizeListModel::DesignColumn).data(Qt::DecorationRole);
        // Drawn from the icon at 64×64, the picture must equal the file pixel for pixel, so
        // nothing is scaled or padded at that size.
        const QImage shown = icon.value<QIcon>().pixmap(QSize(64, 64)).toImage();
        const QImage file(QStringLiteral(TESSARON_ASSETS "/20.png"));
        QVERIFY(!file.isNull());
        // The file is converted to the drawn image's format so that only the pixels are compared.
        QCOMPARE(shown, file.convertToFormat(shown.format()));
        // Only the design column has a picture; the name column gives none.
        QVERIFY(!model.index(1, PrizeListModel::NameColumn).data(Qt::DecorationRole).isValid());
    }

    void rows_areReadWholeByScreenReadersInEveryColumn()
    {
        // A name that holds what arg() would replace, and one with a byte the code page lacks.
        PrizeTable table = tableWith({{12, 0, "Ruby sword", 3}, {20, 1, "%1 off", 0}});
        // Stores raw bytes without going through cp932, together with the largest count a slot can
        // hold.
        table.setSlot(13, 2, QByteArray("ab\x81"), 255);
        const PrizeListModel model(table);
        // Rows go by design: 12 (剣), then 13 (盾), then 20 (金メダル). The %1 in a name comes out
        // exactly as written.
        const QStringList rows {"剣、Ruby sword、獲得数 3", "盾、ab\uFFFD、獲得数 255",
                                "金メダル、%1 off、獲得数 0"};
        // Every cell of a row gives the same text, so a screen reader on any column hears design,
        // name and count together.
        for (int column = 0; column < PrizeListModel::ColumnCount; ++column) {
            QStringList read;
            for (int row = 0; row < model.rowCount(); ++row)
                read << model.index(row, column).data(Qt::AccessibleTextRole).toString();
            QCOMPARE(read, rows);
        }
    }

    // Bytes of the file that begin no character show as the replacement character, and a name too
    // long to lay out at once shows its start, whole in its tooltip.
    void rows_showNamesAsPeopleCanReadThem()
    {
        PrizeTable table;
        table.setSlot(12, 0, QByteArray("ab\x81"), 1);
        table.setSlot(12, 1, QByteArray(30000, 'x'), 2);
        const PrizeListModel model(table);
        // The undecodable byte shows as U+FFFD. The 30000-character name is cut to its first 500
        // characters plus an ellipsis, in the display role only.
        QCOMPARE(
            names(model),
            (QStringList {QStringLiteral("ab\uFFFD"), QString(500, 'x') + QStringLiteral("…")}));
        // The tooltip and prize() keep the whole name, so the cut applies to display alone.
        QCOMPARE(model.index(1, PrizeListModel::NameColumn).data(Qt::ToolTipRole).toString(),
                 QString(30000, 'x'));
        QCOMPARE(model.prize(1).name, QString(30000, 'x'));
    }

    void search_findsFoldedSpellings_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("found");
        const QStringList gum {"ガム", "ｶﾞﾑ", "がむ"};
        // An empty search keeps every row, in the table's order.
        QTest::newRow("nothing") << QString() << QStringList {"ガム",       "ｶﾞﾑ",
                                                              "がむ",       "Apple",
                                                              "ａｐｐｌｅ", "ルビーの指輪",
                                                              "木刀",       "ルビー",
                                                              "①等賞",      "いちごのショート"};
        // ｶﾞ, ガ and が fold alike, so any one of them finds all three spellings of gum.
        QTest::newRow("half-width") << QStringLiteral("ｶﾞ") << gum;
        QTest::newRow("katakana") << QStringLiteral("ガ") << gum;
        QTest::newRow("hiragana") << QStringLiteral("が") << gum;
        QTest::newRow("hiragana word") << QStringLiteral("がむ") << gum;
        // Full-width letters fold to ASCII, and case is ignored.
        QTest::newRow("full-width finds ascii")
            << QStringLiteral("ａ") << QStringList {"Apple", "ａｐｐｌｅ"};
        QTest::newRow("upper finds lower")
            << QStringLiteral("APP") << QStringList {"Apple", "ａｐｐｌｅ"};
        // ① folds to 1, so 1等 finds ①等賞.
        QTest::newRow("circled digit") << QStringLiteral("1等") << QStringList {"①等賞"};
        // 剣 appears in no prize name; it finds design 12's two prizes through the design's own
        // name.
        QTest::newRow("design name")
            << QStringLiteral("剣") << QStringList {"ルビーの指輪", "木刀"};
        // けーき folds to the same form as design 19's name, ケーキ.
        QTest::newRow("design name in hiragana")
            << QStringLiteral("けーき") << QStringList {"いちごのショート"};
        // The ideographic space splits the search into two words. 剣 matches design 12 and るびー
        // matches ルビー, so only ルビーの指輪 has both; the prize ルビー itself belongs to design 13.
        QTest::newRow("design and prize")
            << QStringLiteral("剣　るびー") << QStringList {"ルビーの指輪"};
        QTest::newRow("prize words")
            << QStringLiteral("ルビー 指輪") << QStringList {"ルビーの指輪"};
        // Every word must match: 盾 matches design 13, but no prize there holds 指輪.
        QTest::newRow("no such prize") << QStringLiteral("盾 指輪") << QStringList {};
        // An ideographic space alone leaves no words, and no words filter out nothing.
        QTest::newRow("spaces only")
            << QStringLiteral("　")
            << QStringList {"ガム",         "ｶﾞﾑ",  "がむ",   "Apple", "ａｐｐｌｅ",
                            "ルビーの指輪", "木刀", "ルビー", "①等賞", "いちごのショート"};
    }

    void search_findsFoldedSpellings()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, found);
        const PrizeTable table = tableWith(Spellings);
        PrizeListModel model(table);
        PrizeListFilter filter(&model);
        filter.setSearch(search);
        // names() reads through the filter, so found fixes both which rows remain and their order.
        QCOMPARE(names(filter), found);
    }

    void totals_countTheRowsFound_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("sum");
        // The ten counts are 1 to 10, which sum to 55. Gum's counts are 1+2+3 = 6, design 12's are
        // 6+7 = 13, and design 13's are 8+9 = 17.
        QTest::newRow("all") << QString() << 10 << 55;
        QTest::newRow("gum") << QStringLiteral("ｶﾞﾑ") << 3 << 6;
        QTest::newRow("sword") << QStringLiteral("剣") << 2 << 13;
        QTest::newRow("shield") << QStringLiteral("盾") << 2 << 17;
        QTest::newRow("none") << QStringLiteral("靴") << 0 << 0;
    }

    void totals_countTheRowsFound()
    {
        QFETCH(QString, search);
        QFETCH(int, rows);
        QFETCH(int, sum);
        const PrizeTable table = tableWith(Spellings);
        PrizeListModel model(table);
        PrizeListFilter filter(&model);
        filter.setSearch(search);
        // countSum adds only the counts of the rows the filter keeps, so a search that finds
        // nothing sums to 0.
        QCOMPARE(filter.rowCount(), rows);
        QCOMPARE(filter.countSum(), sum);
    }

    void sort_byEachColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::SortOrder>("order");
        QTest::addColumn<QStringList>("sorted");
        // Palette order: 宝石 (9) before 剣 (12) before 盾 (13); counts 2, 10, 1, 10.
        QTest::newRow("design") << int(PrizeListModel::DesignColumn) << Qt::AscendingOrder
                                << QStringList {"景品10", "あめ", "景品2", "アイス"};
        // Ascending gives design 9's two rows in slot order, then 12, then 13. Descending reverses
        // the whole list, including design 9's slots.
        QTest::newRow("design descending")
            << int(PrizeListModel::DesignColumn) << Qt::DescendingOrder
            << QStringList {"アイス", "景品2", "あめ", "景品10"};
        // アイス sorts before あめ, even though あ has the lower code point. 景品2 sorts before 景品10, so
        // runs of digits compare as numbers.
        QTest::newRow("name") << int(PrizeListModel::NameColumn) << Qt::AscendingOrder
                              << QStringList {"アイス", "あめ", "景品2", "景品10"};
        // The counts 1, 2, 10, 10 ascend by number, so 10 follows 2. The tie of 10s goes by
        // design: あめ (9) before アイス (13).
        QTest::newRow("count by number") << int(PrizeListModel::CountColumn) << Qt::AscendingOrder
                                         << QStringList {"景品2", "景品10", "あめ", "アイス"};
        // Descending reverses the tie as well, giving design order backwards: アイス (13) before あめ
        // (9).
        QTest::newRow("count descending, ties in palette order")
            << int(PrizeListModel::CountColumn) << Qt::DescendingOrder
            << QStringList {"アイス", "あめ", "景品10", "景品2"};
    }

    void sort_byEachColumn()
    {
        QFETCH(int, column);
        QFETCH(Qt::SortOrder, order);
        QFETCH(QStringList, sorted);
        const PrizeTable table = tableWith(
            {{9, 0, "景品10", 2}, {9, 1, "あめ", 10}, {12, 0, "景品2", 1}, {13, 0, "アイス", 10}});
        PrizeListModel model(table);
        PrizeListFilter filter(&model);
        // The sort is set on the filter; the model underneath keeps its own order.
        filter.sort(column, order);
        QCOMPARE(names(filter), sorted);
    }

    void refresh_reportsEachChangeAsRowsAndKeepsSelection_data()
    {
        QTest::addColumn<TableChange>("change");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QList<int>>("inserted");
        QTest::addColumn<QList<int>>("removed");
        // Each row gives the edit, the names after refresh, and the first rows reported as
        // inserted, removed and changed. Adding d at slot 3 puts it between c and x, as one
        // insertion at row 3.
        QTest::addColumn<QList<int>>("changedRows");
        // The table: 12 holds a, b, c; 20 holds x, selected.
        QTest::newRow("add") << TableChange::Add << QStringList {"a", "b", "c", "d", "x"}
                             << QList<int> {3} << QList<int> {} << QList<int> {};
        // A count change on b keeps the rows as they are and reports row 1 as changed.
        QTest::newRow("count") << TableChange::Count << QStringList {"a", "b", "c", "x"}
                               << QList<int> {} << QList<int> {} << QList<int> {1};
        // Removing slot 1 drops b at row 1, and c moves up.
        QTest::newRow("remove") << TableChange::Remove << QStringList {"a", "c", "x"}
                                << QList<int> {} << QList<int> {1} << QList<int> {};
        // n goes in at slot 1 and pushes b and c to later slots, reported as one insertion at row
        // 1.
        QTest::newRow("put back") << TableChange::PutBack << QStringList {"a", "n", "b", "c", "x"}
                                  << QList<int> {1} << QList<int> {} << QList<int> {};
        // No edit, no signals.
        QTest::newRow("nothing") << TableChange::None << QStringList {"a", "b", "c", "x"}
                                 << QList<int> {} << QList<int> {} << QList<int> {};
    }

    void refresh_reportsEachChangeAsRowsAndKeepsSelection()
    {
        QFETCH(TableChange, change);
        QFETCH(QStringList, after);
        QFETCH(QList<int>, inserted);
        QFETCH(QList<int>, removed);
        QFETCH(QList<int>, changedRows);
        PrizeTable table
            = tableWith({{12, 0, "a", 1}, {12, 1, "b", 1}, {12, 2, "c", 1}, {20, 0, "x", 4}});
        PrizeListModel model(table);
        PrizeListFilter filter(&model);
        // Sorted by design, the filter shows a, b, c, x, so x is row 3.
        filter.sort(PrizeListModel::DesignColumn);
        QItemSelectionModel selection(&filter);
        selection.setCurrentIndex(filter.index(3, 0),
                                  QItemSelectionModel::SelectCurrent | QItemSelectionModel::Rows);
        // The spies watch the model. The model's own order (a, b, c, x) matches the filter's here,
        // so the expected rows hold for both.
        QSignalSpy insertedSpy(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removedSpy(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changedSpy(&model, &QAbstractItemModel::dataChanged);
        // A reset would drop the selection, so the test demands that none happens.
        QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);

        switch (change) {
        case TableChange::Add:
            table.storeEntry(12, 3, cp932(QStringLiteral("d")));
            break;
        case TableChange::Count:
            table.setCount(12, 1, 9);
            break;
        case TableChange::Remove:
            table.removeEntry(12, 1);
            break;
        case TableChange::PutBack:
            table.insertEntry(12, 1, cp932(QStringLiteral("n")), 2);
            break;
        case TableChange::None:
            break;
        }
        // refresh() rereads the table and must express the change as row signals rather than as a
        // reset.
        model.refresh();

        QCOMPARE(names(filter), after);
        QCOMPARE(firstRows(insertedSpy), inserted);
        QCOMPARE(firstRows(removedSpy), removed);
        QCOMPARE(firstChangedRows(changedSpy), changedRows);
        QCOMPARE(resetSpy.count(), 0);
        // The rows keep their data in step with the table, slots included.
        for (int row = 0; row < model.rowCount(); ++row) {
            const NamedPrize &prize = model.prize(row);
            QCOMPARE(table.name(prize.design, prize.slot), prize.name);
            QCOMPARE(int(table.count(prize.design, prize.slot)), int(prize.count));
        }
        // One row stays selected, and it is still x, wherever x has moved.
        QCOMPARE(selection.selectedRows().size(), 1);
        QCOMPARE(
            selection.currentIndex().siblingAtColumn(PrizeListModel::NameColumn).data().toString(),
            QStringLiteral("x"));
        // Row 1 is b, whose new count of 9 shows through the filter.
        if (change == TableChange::Count)
            QCOMPARE(filter.index(1, PrizeListModel::CountColumn).data().toInt(), 9);
    }

    void refresh_afterRemovalBefore_keepsSlotOfLaterRows()
    {
        PrizeTable table = tableWith({{12, 0, "a", 1}, {12, 1, "b", 1}, {12, 2, "c", 3}});
        PrizeListModel model(table);
        // Removing slot 0 shifts the later names down: c moves from slot 2 to slot 1.
        table.removeEntry(12, 0);
        model.refresh();
        QCOMPARE(model.prize(1).name, QStringLiteral("c"));
        // The row for c follows the shift, so its slot is 1, not the 2 it had when first listed.
        QCOMPARE(model.prize(1).slot, 1);
    }
};

// The full QTEST_MAIN is needed because drawing a QIcon to a pixmap needs a GUI application.
QTEST_MAIN(PrizeListTest)
#include "tst_prizelist.moc"
