// The CSV export, byte by byte: what a spreadsheet reads from the file.
#include "format/prizetable.h"
#include "overview/prizecsv.h"

#include "cp932.h"

#include <QTest>

using namespace tessaron;

namespace {

// Begins every export, even one with no prizes.
const QByteArray Bom("\xEF\xBB\xBF");
const QByteArray Header = QStringLiteral("絵柄,景品名,獲得数\r\n").toUtf8();

// Each expected row is the UTF-8 text followed by CR LF, matching the header.
QByteArray line(const QString &text)
{
    return text.toUtf8() + "\r\n";
}

} // namespace

class PrizeCsvTest : public QObject
{
    Q_OBJECT

private slots:
    void csv_isTheBytesSpreadsheetsRead_data()
    {
        QTest::addColumn<QList<NamedPrize>>("prizes");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no prizes") << QList<NamedPrize> {} << Bom + Header;
        // Design 39 is shown as つぼ in the design column, and a count of 0 is still written.
        QTest::newRow("plain") << QList<NamedPrize> {{12, 0, "Ruby sword", 3}, {39, 40, "つぼ", 0}}
                               << Bom + Header + line("剣,Ruby sword,3") + line("つぼ,つぼ,0");
        // The expected bytes are spelled out, and 255 is the highest count a slot holds.
        QTest::newRow("japanese as utf-8")
            << QList<NamedPrize> {{9, 0, QStringLiteral("①髙～ｱ"), 255}}
            << Bom + Header
                + "\xE5\xAE\x9D\xE7\x9F\xB3,"
                  "\xE2\x91\xA0\xE9\xAB\x99\xEF\xBD\x9E\xEF\xBD\xB1,255\r\n";
        // A field holding a comma, quote or line break is put in quotes, and quotes inside it are
        // doubled.
        QTest::newRow("comma quoted")
            << QList<NamedPrize> {{12, 0, "a,b", 1}} << Bom + Header + line("剣,\"a,b\",1");
        QTest::newRow("quote doubled") << QList<NamedPrize> {{12, 0, "7\" doll", 1}}
                                       << Bom + Header + line("剣,\"7\"\" doll\",1");
        QTest::newRow("line break quoted")
            << QList<NamedPrize> {{12, 0, "a\nb", 1}} << Bom + Header + line("剣,\"a\nb\",1");
        // A leading =, +, -, @ or tab gets a ' in front, so a spreadsheet reads the field as text.
        QTest::newRow("equals") << QList<NamedPrize> {{12, 0, "=SUM(A1)", 1}}
                                << Bom + Header + line("剣,'=SUM(A1),1");
        QTest::newRow("plus") << QList<NamedPrize> {{12, 0, "+1", 1}}
                              << Bom + Header + line("剣,'+1,1");
        QTest::newRow("minus") << QList<NamedPrize> {{12, 0, "-1", 1}}
                               << Bom + Header + line("剣,'-1,1");
        QTest::newRow("at") << QList<NamedPrize> {{12, 0, "@a", 1}}
                            << Bom + Header + line("剣,'@a,1");
        QTest::newRow("tab") << QList<NamedPrize> {{12, 0, "\tx", 1}}
                             << Bom + Header + line("剣,'\tx,1");
        // The ' is added first and the result is then quoted because of the comma, giving "'=1,2".
        QTest::newRow("formula with comma")
            << QList<NamedPrize> {{12, 0, "=1,2", 1}} << Bom + Header + line("剣,\"'=1,2\",1");
        // Only the first character counts; signs further in are left alone.
        QTest::newRow("sign inside")
            << QList<NamedPrize> {{12, 0, "a=b-c", 1}} << Bom + Header + line("剣,a=b-c,1");
        // The full-width equals sign is not one of the marked characters and is kept as it is.
        QTest::newRow("full-width equals kept")
            << QList<NamedPrize> {{12, 0, QStringLiteral("＝1"), 1}}
            << Bom + Header + line(QStringLiteral("剣,＝1,1"));
        // Replacement characters already in the name pass through as their UTF-8 bytes.
        QTest::newRow("bytes not shift_jis, shown as replacement characters")
            << QList<NamedPrize> {{12, 0, QStringLiteral("a\uFFFD\uFFFDb"), 1}}
            << Bom + Header
                + "\xE5\x89\xA3,a\xEF\xBF\xBD\xEF\xBF\xBD"
                  "b,1\r\n";
    }

    void csv_isTheBytesSpreadsheetsRead()
    {
        QFETCH(QList<NamedPrize>, prizes);
        QFETCH(QByteArray, bytes);
        QCOMPARE(prizeListCsv(prizes), bytes);
    }

    // Only slots with a name are listed, so the gap in slot 1 of design 20 is left out even though
    // it has a count. The rest come in design and slot order, 8, 20, 20, 39, although they were
    // stored in another order. Where no count was set, the count is 1.
    void namedPrizes_listNamedSlotsOnly()
    {
        PrizeTable table;
        table.storeEntry(20, 0, cp932(QStringLiteral("a")));
        table.storeEntry(20, 2, cp932(QStringLiteral("c")));
        table.setCount(20, 2, 7);
        table.setCount(20, 1, 5); // a gap's count, from the earlier Windows program
        table.storeEntry(8, 40, cp932(QStringLiteral("last")));
        table.storeEntry(39, 0, cp932(QStringLiteral("z")));
        const QList<NamedPrize> expected {
            {8, 40, "last", 1}, {20, 0, "a", 1}, {20, 2, "c", 7}, {39, 0, "z", 1}};
        QCOMPARE(namedPrizes(table), expected);
    }
};

// The export needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(PrizeCsvTest)
#include "tst_prizecsv.moc"
