/*
 * Checks Cp932Codec's four entry points, decode, encode, canEncode and asWindowsTypes, against
 * hand-written rows and against committed fixture files. The fixtures come in pairs: a cp932 byte
 * file and a UTF-16LE file holding the same text, both read through fixture(). decode turns each
 * byte it rejects into its own U+FFFD. encode writes one '?' for each character it cannot map.
 * canEncode must be true only where decode(encode(text)) gives the text back. everyCharacter()
 * serves twice: as the text that must convert both ways, and as the set whose complement in the
 * BMP must all become '?'.
 */
#include "format/cp932codec.h"
#include "prizefixtures.h"

#include <QTest>

#include <set>

using tessaron::Cp932Codec;

namespace {

// Builds each UTF-16 unit from two bytes, low byte first, so the bytes 42 30 give the unit 0x3042.
// The i + 1 < size bound drops an odd trailing byte rather than reading past the end.
QString fromUtf16Fixture(const QString &name)
{
    const QByteArray utf16 = fixture(name);
    QString text;
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
        text += QChar(char16_t(quint8(utf16[i]) | quint8(utf16[i + 1]) << 8));
    return text;
}

// Every character that Python's cp932 writes and reads back, bar the few where ICU's windows-31j
// differs from Windows (see make_fixtures.py).
QString everyCharacter()
{
    return fromUtf16Fixture(QStringLiteral("every-character.utf16le"));
}

// Rows build their expected text from this, repeated once per byte the decoder rejects.
const QString Replacement(QChar::ReplacementCharacter);

} // namespace

class Cp932CodecTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row's bytes are decoded as a whole and compared with the whole expected string.
    void decode_showsWhatWindowsShows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("ASCII") << QByteArray("Prize 1") << QStringLiteral("Prize 1");
        QTest::newRow("5C is the backslash") << QByteArray("C:\\") << QStringLiteral("C:\\");
        // After a lead byte, 5C belongs to the pair and must not come out as a backslash.
        QTest::newRow("5C as a trail byte")
            << QByteArray("\x83\x5C\x95\x5C") << QStringLiteral("ソ表");
        QTest::newRow("hiragana and kanji")
            << QByteArray("\x82\xA0\x88\x9F") << QStringLiteral("あ亜");
        QTest::newRow("NEC special ①") << QByteArray("\x87\x40") << QString(QChar(0x2460));
        QTest::newRow("IBM extension 髙") << QByteArray("\xFB\xFC") << QString(QChar(0x9AD9));
        QTest::newRow("81 60 is the fullwidth tilde")
            << QByteArray("\x81\x60") << QString(QChar(0xFF5E));
        QTest::newRow("halfwidth katakana")
            << QByteArray("\xB1\xB2\xB3") << QString::fromUtf16(u"\uFF71\uFF72\uFF73");
        QTest::newRow("user-defined area") << QByteArray("\xF0\x40") << QString(QChar(0xE000));
        QTest::newRow("NEC-selected 髙, written FB FC")
            << QByteArray("\xEE\xE0") << QString(QChar(0x9AD9));
        QTest::newRow("NEC-selected row, first and last")
            << QByteArray("\xED\x40\xEE\xFC") << QString::fromUtf16(u"\u7E8A\uFF02");
        QTest::newRow("87 90 ≒, written 81 E0")
            << QByteArray("a\x87\x90z") << QStringLiteral("a≒z");
        QTest::newRow("IBM Ⅰ, written 87 54, has an ASCII trail byte")
            << QByteArray("\xFA\x4A") << QString(QChar(0x2160));
        // Five rejected bytes give five replacements, and the leading ASCII 'A' still decodes.
        QTest::newRow("bytes outside the code page")
            << QByteArray("A\x80\xA0\xFD\xFE\xFF") << QStringLiteral("A") + Replacement.repeated(5);
        // A lead byte with nothing after it gives one replacement at the end, not a dropped byte.
        QTest::newRow("lead byte at the end")
            << QByteArray("\x88\x9F\x81") << QStringLiteral("亜") + Replacement;
        // The space after a stray lead byte is not swallowed into a pair; it still decodes as a
        // space.
        QTest::newRow("lead byte before a space")
            << QByteArray("\x81 x") << Replacement + QStringLiteral(" x");
        // Both bytes of the unassigned pair become replacements, so its 40 trail byte is not read
        // as ASCII. The pair after it still decodes.
        QTest::newRow("unassigned pair")
            << QByteArray("\x85\x40\x82\xA0") << Replacement.repeated(2) + QStringLiteral("あ");
    }

    void decode_showsWhatWindowsShows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);

        QCOMPARE(Cp932Codec::decode(bytes), text);
    }

    // Every two-byte spelling that Windows reads, as Python's cp932 reads it: the spellings that
    // Windows never writes too, in the NEC-selected rows ED and EE and the others.
    void everyPair_readsAsWindowsReadsIt()
    {
        const QByteArray pairs = fixture(QStringLiteral("every-pair.cp932"));
        const QString text = fromUtf16Fixture(QStringLiteral("every-pair.utf16le"));
        // The size floor stops an empty or truncated fixture from making the comparison pass with
        // nothing in it.
        QVERIFY(pairs.size() > 19000);
        // Half the byte count means every pair in the file decodes to exactly one UTF-16 unit.
        QCOMPARE(text.size(), pairs.size() / 2);
        QCOMPARE(Cp932Codec::decode(pairs), text);
    }

    void encode_writesWindowsBytesAndQuestionMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("①髙～") << QStringLiteral("①髙～") << QByteArray("\x87\x40\xFB\xFC\x81\x60");
        QTest::newRow("≒ in the JIS row") << QStringLiteral("≒") << QByteArray("\x81\xE0");
        QTest::newRow("small roman ⅰ in the IBM row")
            << QStringLiteral("ⅰ") << QByteArray("\xFA\x40");
        // The emoji is a surrogate pair but gives a single '?', one per character rather than one
        // per code unit.
        QTest::newRow("emoji") << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("yen sign has no mapping") << QStringLiteral("¥5") << QByteArray("?5");
        QTest::newRow("wave dash has no mapping") << QString(QChar(0x301C)) << QByteArray("?");
        QTest::newRow("zero-width space is not dropped")
            << QString::fromUtf16(u"a\u200Bb") << QByteArray("a?b");
        QTest::newRow("variation selector is not dropped")
            << QString::fromUtf16(u"\u845B\uFE00") << QByteArray("\x8A\x8B?");
        // Lone surrogates, high or low, are each written as '?' rather than dropped.
        QTest::newRow("lone high surrogate") << QString::fromUtf16(u"a\xD800") << QByteArray("a?");
        QTest::newRow("lone low surrogate") << QString::fromUtf16(u"\xDC81") << QByteArray("?");
    }

    void encode_writesWindowsBytesAndQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);

        QCOMPARE(Cp932Codec::encode(text), bytes);
    }

    void everyCharacter_convertsAsWindowsDoes()
    {
        const QString text = everyCharacter();
        const QByteArray bytes = fixture(QStringLiteral("every-character.cp932"));
        // As with the pairs fixture, the floor guards against an empty or short file.
        QVERIFY(text.size() > 9000);

        QVERIFY(Cp932Codec::canEncode(text));
        QCOMPARE(Cp932Codec::encode(text), bytes);
        QCOMPARE(Cp932Codec::decode(bytes), text);
    }

    void everyOtherCharacter_isWrittenAsQuestionMark()
    {
        const QString text = everyCharacter();
        // Holds the code units of every encodable character, so the loop below can skip them.
        const std::set<char16_t> encodable(text.utf16(), text.utf16() + text.size());
        // The counter is char32_t because a char16_t counter would wrap from 0xFFFF to 0, and the
        // loop would never end.
        for (char32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
            const char16_t unit = char16_t(codePoint);
            // Surrogates cannot stand alone as a character, so they are skipped along with the
            // encodable units and the three listed control units.
            if (QChar::isSurrogate(unit) || encodable.count(unit) > 0 || unit == 0x1A
                || unit == 0x1C || unit == 0x7F) {
                continue;
            }
            const QString character(QChar {unit});
            // Fails if canEncode accepts the unit or if encode gives anything but a single '?'.
            // The message names the unit in four lowercase hex digits, so 0xA5 reads U+00a5.
            if (Cp932Codec::canEncode(character) || Cp932Codec::encode(character) != "?")
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(int(unit), 4, 16, QLatin1Char('0'))));
        }
    }

    void canEncode_onlyWhatReadsBackTheSame_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("encodable");

        QTest::newRow("empty") << QString() << true;
        QTest::newRow("kana, kanji, NEC and IBM") << QStringLiteral("景品①髙～ｱｲｳ\\, ≒ⅰ") << true;
        QTest::newRow("emoji") << QStringLiteral("景品😀") << false;
        QTest::newRow("yen sign") << QStringLiteral("¥") << false;
        QTest::newRow("wave dash, which input methods type") << QStringLiteral("〜") << false;
        QTest::newRow("zero-width space") << QString::fromUtf16(u"a\u200B") << false;
        // This character encodes, but decoding does not give it back, so canEncode must refuse it.
        QTest::newRow("private use with a one-way mapping") << QString(QChar(0xF86F)) << false;
        QTest::newRow("replacement character") << Replacement << false;
        QTest::newRow("lone high surrogate") << QString::fromUtf16(u"\xD83D") << false;
    }

    void canEncode_onlyWhatReadsBackTheSame()
    {
        QFETCH(QString, text);
        QFETCH(bool, encodable);

        QCOMPARE(Cp932Codec::canEncode(text), encodable);
        // The round trip is checked only for encodable rows, because the others encode to '?'.
        if (encodable)
            QCOMPARE(Cp932Codec::decode(Cp932Codec::encode(text)), text);
    }

    // What input methods here type for a character of the code page becomes the character Windows
    // types for the same bytes, which the file keeps.
    void asWindowsTypes_givesWhatTheFileKeeps_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("windows");
        QTest::addColumn<QByteArray>("bytes");

        QTest::newRow("wave dash")
            << QStringLiteral("〜") << QStringLiteral("～") << QByteArray("\x81\x60");
        QTest::newRow("minus sign")
            << QStringLiteral("−") << QStringLiteral("－") << QByteArray("\x81\x7C");
        QTest::newRow("em dash") << QStringLiteral("—") << QStringLiteral("―")
                                 << QByteArray("\x81\x5C");
        QTest::newRow("double vertical line")
            << QStringLiteral("‖") << QStringLiteral("∥") << QByteArray("\x81\x61");
        QTest::newRow("cent sign")
            << QStringLiteral("¢") << QStringLiteral("￠") << QByteArray("\x81\x91");
        QTest::newRow("pound sign")
            << QStringLiteral("£") << QStringLiteral("￡") << QByteArray("\x81\x92");
        QTest::newRow("not sign") << QStringLiteral("¬") << QStringLiteral("￢")
                                  << QByteArray("\x81\xCA");
        // The literal is split into pieces because a \x escape runs on through hex digits: left
        // whole, the 2 and 3 would join the escapes before them.
        QTest::newRow("among other characters")
            << QStringLiteral("1〜2 £3") << QStringLiteral("1～2 ￡3")
            << QByteArray("1\x81\x60"
                          "2 \x81\x92"
                          "3");
        QTest::newRow("what Windows types stays")
            << QStringLiteral("～－") << QStringLiteral("～－") << QByteArray("\x81\x60\x81\x7C");
        QTest::newRow("yen sign stays, and has no spelling")
            << QStringLiteral("¥") << QStringLiteral("¥") << QByteArray("?");
    }

    void asWindowsTypes_givesWhatTheFileKeeps()
    {
        QFETCH(QString, typed);
        QFETCH(QString, windows);
        QFETCH(QByteArray, bytes);

        const QString converted = Cp932Codec::asWindowsTypes(typed);
        QCOMPARE(converted, windows);
        QCOMPARE(Cp932Codec::encode(converted), bytes);
        // The yen row is skipped because decoding its "?" gives a question mark, not the yen sign.
        if (bytes != "?")
            QCOMPARE(Cp932Codec::decode(bytes), windows);
    }
};

// The codec needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(Cp932CodecTest)
#include "tst_cp932codec.moc"
