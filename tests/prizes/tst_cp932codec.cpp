/*
 * Checks the code page 932 codec against Windows. Set byte strings must decode to given text and
 * encode back, and text must encode to Windows' bytes with one question mark for each character
 * that has no mapping. Decoding then encoding must return every one- and two-byte string, and
 * 20000 random ones, unchanged. Bytes that begin no character decode to what escapes() gives and
 * encode back to those same bytes. A pair of fixtures lists every character that reads back
 * together with its bytes; they check the whole table both ways and, with canEncode, that every
 * other character in the basic plane is refused.
 */
#include "prizefixtures.h"
#include "prizes/cp932codec.h"

#include <QRandomGenerator>
#include <QTest>

#include <set>

using tessaron::Cp932Codec;

namespace {

// Every character that Python's cp932 writes and reads back, bar the few where ICU's windows-31j
// differs from Windows (see make_fixtures.py and the rows of decode_givesWindowsCharacters).
QString everyCharacter()
{
    const QByteArray utf16 = fixture(QStringLiteral("every-character.utf16le"));
    QString text;
    // Joins each little-endian byte pair into one UTF-16 unit; an odd last byte would be dropped.
    for (qsizetype i = 0; i + 1 < utf16.size(); i += 2)
        text += QChar(char16_t(quint8(utf16[i]) | quint8(utf16[i + 1]) << 8));
    return text;
}

} // namespace

class Cp932CodecTest : public QObject
{
    Q_OBJECT

private slots:
    void decode_givesWindowsCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");

        QTest::newRow("ASCII") << QByteArray("Prize 1") << QStringLiteral("Prize 1");
        QTest::newRow("5C is the backslash") << QByteArray("C:\\") << QStringLiteral("C:\\");
        // A 5C after a lead byte belongs to the two-byte character and is not a backslash.
        QTest::newRow("5C as a trail byte")
            << QByteArray("\x83\x5C\x95\x5C") << QStringLiteral("ソ表");
        QTest::newRow("hiragana and kanji")
            << QByteArray("\x82\xA0\x88\x9F") << QStringLiteral("あ亜");
        QTest::newRow("NEC special ①") << QByteArray("\x87\x40") << QString(QChar(0x2460));
        QTest::newRow("IBM extension 髙") << QByteArray("\xFB\xFC") << QString(QChar(0x9AD9));
        QTest::newRow("81 60 is the fullwidth tilde")
            << QByteArray("\x81\x60") << QString(QChar(0xFF5E));
        QTest::newRow("81 7C is the fullwidth minus")
            << QByteArray("\x81\x7C") << QString(QChar(0xFF0D));
        QTest::newRow("halfwidth katakana")
            << QByteArray("\xB1\xB2\xB3") << QString::fromUtf16(u"\uFF71\uFF72\uFF73");
        QTest::newRow("user-defined area") << QByteArray("\xF0\x40") << QString(QChar(0xE000));
        // These three controls decode to one another in turn and encode back the same way.
        QTest::newRow("control codes in IBM's order")
            << QByteArray("\x1A\x1C\x7F") << QString::fromUtf16(u"\u001C\u007F\u001A");
        // Bytes that Windows writes differently decode to escapes, so encoding restores the file's
        // bytes exactly.
        QTest::newRow("NEC-selected 髙, written FB FC")
            << QByteArray("\xEE\xE0") << escapes({0xEE, 0xE0});
        QTest::newRow("87 90 ≒, written 81 E0")
            << QByteArray("a\x87\x90z") << QStringLiteral("a") + escapes({0x87, 0x90}) + "z";
        // Only FA is escaped; the J after it reads as ASCII on its own.
        QTest::newRow("IBM Ⅰ, written 87 54, has an ASCII trail byte")
            << QByteArray("\xFA\x4A") << escapes({0xFA}) + QStringLiteral("J");
        QTest::newRow("bytes outside the code page")
            << QByteArray("\x80\xA0\xFD\xFE\xFF") << escapes({0x80, 0xA0, 0xFD, 0xFE, 0xFF});
        // A lead byte with no valid trail byte is escaped alone, and the byte after it is read
        // afresh.
        QTest::newRow("lead byte at the end")
            << QByteArray("\x88\x9F\x81") << QStringLiteral("亜") + escapes({0x81});
        QTest::newRow("lead byte before a space")
            << QByteArray("\x81 x") << escapes({0x81}) + QStringLiteral(" x");
        QTest::newRow("unassigned pair")
            << QByteArray("\x85\x40\x82\xA0") << escapes({0x85}) + QStringLiteral("@あ");
    }

    void decode_givesWindowsCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);

        Cp932Codec codec;
        QCOMPARE(codec.decode(bytes), text);
        // Each row must hold in both directions.
        QCOMPARE(codec.encode(text), bytes);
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
        // An emoji is one character in two UTF-16 units and gives a single ?.
        QTest::newRow("emoji") << QStringLiteral("a😀b") << QByteArray("a?b");
        QTest::newRow("yen sign has no mapping") << QStringLiteral("¥5") << QByteArray("?5");
        QTest::newRow("wave dash has no mapping") << QString(QChar(0x301C)) << QByteArray("?");
        // Invisible characters that have no mapping are written as ?, not left out.
        QTest::newRow("zero-width space is not dropped")
            << QString::fromUtf16(u"a\u200Bb") << QByteArray("a?b");
        QTest::newRow("variation selector is not dropped")
            << QString::fromUtf16(u"\u845B\uFE00") << QByteArray("\x8A\x8B?");
        // Lone surrogates give a single ?, just as pairs do.
        QTest::newRow("lone high surrogate") << QString::fromUtf16(u"a\xD800") << QByteArray("a?");
        QTest::newRow("lone low surrogate below the escapes")
            << QString::fromUtf16(u"\xDC41") << QByteArray("?");
        QTest::newRow("pair whose low half looks like an escape")
            << QString::fromUcs4(U"\U0001F080") << QByteArray("?");
        QTest::newRow("escapes as a file gives them")
            << escapes({0xEE, 0xE0}) + QStringLiteral("橋") << QByteArray("\xEE\xE0\x8B\xB4");
        // Escapes whose bytes would read back as a real character are written as ?, one for each,
        // so decoding the result stays as it was.
        QTest::newRow("escapes that would read back as あ")
            << escapes({0x82, 0xA0}) << QByteArray("??");
        // An escaped lead byte before ｱ would join it into a pair, so the escape becomes ? and ｱ
        // keeps its own byte.
        QTest::newRow("escape that would join the next character")
            << escapes({0x88}) + QStringLiteral("ｱ") << QByteArray("?\xB1");
    }

    void encode_writesWindowsBytesAndQuestionMarks()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);

        Cp932Codec codec;
        QCOMPARE(codec.encode(text), bytes);
        QByteArray appended("head");
        // This encode overload appends its bytes and keeps what the array already held.
        codec.encode(text, appended);
        QCOMPARE(appended, "head" + bytes);
    }

    void everyShortByteString_survivesDecodeAndEncode()
    {
        Cp932Codec codec;
        QByteArray bytes;
        for (int first = 0; first < 256; ++first) {
            // second = -1 makes the one-byte strings; every other value makes a two-byte string.
            for (int second = -1; second < 256; ++second) {
                bytes = second < 0 ? QByteArray(1, char(first))
                                   : QByteArray {char(first), char(second)};
                if (codec.encode(codec.decode(bytes)) != bytes)
                    QFAIL(qPrintable("changed: " + bytes.toHex(' ')));
            }
        }
        // The fixed seed gives the same strings on every run; each string is 1 to 12 bytes long.
        QRandomGenerator random(932);
        for (int i = 0; i < 20000; ++i) {
            bytes.resize(1 + random.bounded(12));
            for (char &byte : bytes)
                byte = char(random.bounded(256));
            if (codec.encode(codec.decode(bytes)) != bytes)
                QFAIL(qPrintable("changed: " + bytes.toHex(' ')));
        }
    }

    void everyCharacter_convertsAsWindowsDoes()
    {
        const QString text = everyCharacter();
        const QByteArray bytes = fixture(QStringLiteral("every-character.cp932"));
        // Requiring more than 9000 characters guards against an empty or cut-short fixture.
        QVERIFY(text.size() > 9000);

        Cp932Codec codec;
        QVERIFY(Cp932Codec::canEncode(text));
        QCOMPARE(codec.encode(text), bytes);
        QCOMPARE(codec.decode(bytes), text);
    }

    void everyOtherCharacter_isWrittenAsQuestionMark()
    {
        const QString text = everyCharacter();
        const std::set<char16_t> encodable(text.utf16(), text.utf16() + text.size());
        Cp932Codec codec;
        for (char32_t codePoint = 0; codePoint <= 0xFFFF; ++codePoint) {
            const char16_t unit = char16_t(codePoint);
            // Skips surrogates, the characters in the fixture, and the three controls 1A, 1C and
            // 7F, which do encode even though the fixture leaves them out.
            if (QChar::isSurrogate(unit) || encodable.count(unit) > 0 || unit == 0x1A
                || unit == 0x1C || unit == 0x7F) {
                continue;
            }
            const QString character(QChar {unit});
            // Every other character in the basic plane must be refused and written as a single ?.
            if (Cp932Codec::canEncode(character) || codec.encode(character) != "?")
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
        QTest::newRow("zero-width space") << QString::fromUtf16(u"a\u200B") << false;
        // Refused because its bytes would not read back as the same character.
        QTest::newRow("private use with a one-way mapping") << QString(QChar(0xF86F)) << false;
        // Escapes encode to their bytes, yet canEncode refuses them.
        QTest::newRow("escape from a file") << escapes({0xEE, 0xE0}) << false;
        QTest::newRow("lone high surrogate") << QString::fromUtf16(u"\xD83D") << false;
    }

    void canEncode_onlyWhatReadsBackTheSame()
    {
        QFETCH(QString, text);
        QFETCH(bool, encodable);

        Cp932Codec codec;
        QCOMPARE(codec.canEncode(text), encodable);
        // Whatever canEncode accepts must come back unchanged through encode and decode.
        if (encodable)
            QCOMPARE(codec.decode(codec.encode(text)), text);
    }
};

QTEST_GUILESS_MAIN(Cp932CodecTest)
#include "tst_cp932codec.moc"
