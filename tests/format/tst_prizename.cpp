/*
 * Tests checkName, which the name entry uses to judge a name before storing it: keepable, empty,
 * containing a double quote or line break, holding a character the file encoding cannot write, or
 * longer than 255 bytes. Each rejection reports the first offending character in string order, and
 * bytes holds the encoded name. For keepable names, the test also stores the bytes in a table,
 * encodes it to file text, decodes it back and compares, so the check and PrizeFileFormat agree on
 * what a file can hold.
 */
#include "format/cp932codec.h"
#include "format/prizefileformat.h"
#include "format/prizename.h"
#include "format/prizetable.h"

#include <QTest>

using tessaron::checkName;
using tessaron::Cp932Codec;
using tessaron::NameCheck;
using tessaron::PrizeFileFormat;
using tessaron::PrizeTable;

// Needed so Verdict can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(NameCheck::Verdict)

class PrizeNameTest : public QObject
{
    Q_OBJECT

private slots:
    // What the name entry asks before it stores a name, and what then lands in the file.
    void checkName_saysWhetherTheFileKeepsIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<NameCheck::Verdict>("verdict");
        QTest::addColumn<QString>("character");
        // Expected encoded size: 0 when the name is rejected for a character, and the full encoded
        // length for TooLong, even past the limit.
        QTest::addColumn<int>("bytes");

        using Verdict = NameCheck::Verdict;
        // Full-width characters take two bytes and half-width kana one: 景, 品 and ① give 6, the
        // comma and space 2, and ｱｲｳ 3, for 11.
        QTest::newRow("kana, kanji, NEC, comma")
            << QStringLiteral("景品①, ｱｲｳ") << Verdict::Keepable << QString() << 11;
        QTest::newRow("blanks around and a tab inside")
            << QStringLiteral(" a\tb ") << Verdict::Keepable << QString() << 5;
        QTest::newRow("backslash and tilde")
            << QStringLiteral("C:\\～") << Verdict::Keepable << QString() << 5;
        // Characters that input methods produce instead of the Windows forms are still keepable;
        // the readback at the end expects them as Cp932Codec::asWindowsTypes gives them.
        QTest::newRow("what input methods type: wave dash, minus, dash, cent sign")
            << QStringLiteral("1〜2−3—‖¢£¬") << Verdict::Keepable << QString() << 17;
        QTest::newRow("empty") << QString() << Verdict::Empty << QString() << 0;
        QTest::newRow("double quote")
            << QStringLiteral("特大\"くま\"") << Verdict::DoubleQuote << QStringLiteral("\"") << 0;
        QTest::newRow("line feed")
            << QStringLiteral("a\nb") << Verdict::LineBreak << QStringLiteral("\n") << 0;
        QTest::newRow("carriage return")
            << QStringLiteral("a\rb") << Verdict::LineBreak << QStringLiteral("\r") << 0;
        // The reported character is the whole surrogate pair, and the yen sign after it is never
        // reached, because checking stops at the first offender.
        QTest::newRow("emoji, a surrogate pair whole")
            << QStringLiteral("くま😀¥") << Verdict::Unwritable << QStringLiteral("😀") << 0;
        QTest::newRow("yen sign") << QStringLiteral("¥100") << Verdict::Unwritable
                                  << QStringLiteral("¥") << 0;
        QTest::newRow("NUL") << QString::fromUtf16(u"a\u0000b", 3) << Verdict::Unwritable
                             << QString(QChar(u'\0')) << 0;
        QTest::newRow("lone high surrogate")
            << QString::fromUtf16(u"a\xD83D") << Verdict::Unwritable
            << QString::fromUtf16(u"\xD83D") << 0;
        QTest::newRow("replacement character")
            << QStringLiteral("a\uFFFD") << Verdict::Unwritable << QStringLiteral("\uFFFD") << 0;
        // Three kinds of problem in one name: the verdict follows the earliest character, not a
        // fixed ranking of verdicts, as the next row shows by reversing the order.
        QTest::newRow("the first of several, an emoji")
            << QStringLiteral("a😀\"\n") << Verdict::Unwritable << QStringLiteral("😀") << 0;
        QTest::newRow("the first of several, a quote")
            << QStringLiteral("\"😀") << Verdict::DoubleQuote << QStringLiteral("\"") << 0;
        // The limit is 255 bytes: 255 single-byte characters pass and 256 do not.
        QTest::newRow("255 bytes") << QString(255, 'x') << Verdict::Keepable << QString() << 255;
        QTest::newRow("256 bytes") << QString(256, 'x') << Verdict::TooLong << QString() << 256;
        // 127 two-byte characters plus one single-byte character make exactly 255; the next row's
        // 128 make 256.
        QTest::newRow("127 full-width characters and one half-width")
            << QStringLiteral("景").repeated(127) + "x" << Verdict::Keepable << QString() << 255;
        QTest::newRow("128 full-width characters")
            << QStringLiteral("景").repeated(128) << Verdict::TooLong << QString() << 256;
        // bytes still holds all 400000 bytes, so the encoding is not cut off at the limit.
        QTest::newRow("200,000 characters")
            << QStringLiteral("景").repeated(200000) << Verdict::TooLong << QString() << 400000;
    }

    void checkName_saysWhetherTheFileKeepsIt()
    {
        QFETCH(QString, name);
        QFETCH(NameCheck::Verdict, verdict);
        QFETCH(QString, character);
        QFETCH(int, bytes);

        const NameCheck check = checkName(name);
        QCOMPARE(check.verdict, verdict);
        QCOMPARE(check.keepable(), verdict == NameCheck::Verdict::Keepable);
        QCOMPARE(check.character, character);
        QCOMPARE(check.bytes.size(), bytes);

        // Only keepable names go on to the file round trip.
        if (verdict != NameCheck::Verdict::Keepable)
            return;
        // The bytes are those between the quotes of the written record, and they load back as the
        // name, with what input methods type shown as what Windows types.
        PrizeTable table;
        // storeEntry gives the entry a count of 1, which is why the record is expected to end with
        // ,1.
        table.storeEntry(8, 0, check.bytes);
        const QByteArray text = PrizeFileFormat::encode(table);
        // The name's bytes must sit between an opening quote at position 0 and the first closing
        // quote, so the text starts with this record and the name gains no escaping or extra
        // bytes.
        QCOMPARE(text.indexOf("\",1\r\n"), 1 + bytes);
        PrizeTable readBack;
        const auto error = PrizeFileFormat::decode(text, readBack, QStringLiteral("Data.ini"));
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QCOMPARE(readBack, table);
        // The name is compared with its Windows-typed form rather than the typed name, so
        // characters from input methods come back as Windows has them.
        QCOMPARE(readBack.name(8, 0), Cp932Codec::asWindowsTypes(name));
    }
};

// Builds a main() with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(PrizeNameTest)
#include "tst_prizename.moc"
