// A prize file saved as UTF-8: told by its text, and its names read so and kept in code page 932,
// counts and free places as they were; a name code page 932 cannot hold refuses it, by its record.
#include "format/prizefileformat.h"
#include "format/utf8names.h"

#include "cp932.h"

#include <QTest>

using tessaron::PrizeFileFormat;
using tessaron::PrizeTable;
using tessaron::Utf8Names;

class Utf8NamesTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row encodes a table with one name and asks whether the file is UTF-8 text. ASCII alone
    // is not, code page 932 bytes (half-width katakana among them) are not, and a sequence cut off
    // inside a character is not. A byte order mark counts even before ASCII.
    void isUtf8Text_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("utf8");
        const auto file = [](const QByteArray &name) {
            PrizeTable table;
            table.setSlot(20, 3, name, 2);
            return PrizeFileFormat::encode(table);
        };
        QTest::newRow("ASCII alone") << file("Ruby sword") << false;
        QTest::newRow("Japanese in UTF-8") << file(QStringLiteral("ルビー").toUtf8()) << true;
        QTest::newRow("Japanese in code page 932")
            << file(cp932(QStringLiteral("ルビー"))) << false;
        QTest::newRow("half-width katakana in code page 932")
            << file(cp932(QStringLiteral("ｶﾞﾑ"))) << false;
        QTest::newRow("a UTF-8 byte order mark first") << "\xEF\xBB\xBF" + file("Ruby") << true;
        QTest::newRow("UTF-8 cut off inside a character")
            << file(QStringLiteral("ルビー").toUtf8().chopped(1)) << false;
    }

    void isUtf8Text()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, utf8);
        QCOMPARE(Utf8Names::isUtf8Text(text), utf8);
    }

    // Names are turned from UTF-8 into code page 932. Counts, 255 among them, stay as they were,
    // and so does the free slot with its count of 4.
    void inCodePage932_keepsCountsAndFreePlaces()
    {
        PrizeTable read;
        read.setSlot(8, 0, QStringLiteral("①番くじ").toUtf8(), 7);
        read.setSlot(8, 1, QByteArray(), 4);
        read.setSlot(8, 2, "Ruby", 255);
        read.setSlot(39, 40, QStringLiteral("髙島屋").toUtf8(), 1);
        const auto converted = Utf8Names::inCodePage932(read);
        QVERIFY(std::holds_alternative<PrizeTable>(converted));
        PrizeTable expected;
        expected.setSlot(8, 0, cp932(QStringLiteral("①番くじ")), 7);
        expected.setSlot(8, 1, QByteArray(), 4);
        expected.setSlot(8, 2, "Ruby", 255);
        expected.setSlot(39, 40, cp932(QStringLiteral("髙島屋")), 1);
        QCOMPARE(std::get<PrizeTable>(converted), expected);
    }

    // The emoji has no code page 932 form, so the whole conversion gives a Refusal instead of a
    // table. The first name converts and is not the one reported.
    void inCodePage932_refusesANameItCannotHold()
    {
        PrizeTable read;
        read.setSlot(8, 0, QStringLiteral("ルビー").toUtf8(), 1);
        read.setSlot(9, 2, QStringLiteral("星😀").toUtf8(), 1);
        const auto converted = Utf8Names::inCodePage932(read);
        QVERIFY(std::holds_alternative<Utf8Names::Refusal>(converted));
        const auto refusal = std::get<Utf8Names::Refusal>(converted);
        // The refusal names the record of design 9, slot 2 as 41 + 3, and gives the name as UTF-8
        // text.
        QCOMPARE(refusal.record, 41 + 3);
        QCOMPARE(refusal.name, QStringLiteral("星😀"));
    }
};

QTEST_GUILESS_MAIN(Utf8NamesTest)
#include "tst_utf8names.moc"
