// The form in which the overview's search compares texts: the spellings a Japanese user takes for
// one word (full-width and half-width, hiragana and katakana, upper and lower case) meet.
#include "designs/searchkey.h"

#include <QTest>

using namespace tessaron;

class SearchKeyTest : public QObject
{
    Q_OBJECT

private slots:
    void searchKey_foldsSpellings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("key");
        // A half-width kana followed by its half-width voicing mark becomes one full-width
        // katakana.
        QTest::newRow("half-width voiced kana") << QStringLiteral("ｶﾞ") << QStringLiteral("ガ");
        QTest::newRow("katakana") << QStringLiteral("ガ") << QStringLiteral("ガ");
        // Hiragana folds to katakana, so both scripts meet in katakana.
        QTest::newRow("hiragana") << QStringLiteral("が") << QStringLiteral("ガ");
        QTest::newRow("hiragana vu") << QStringLiteral("ゔ") << QStringLiteral("ヴ");
        QTest::newRow("small hiragana") << QStringLiteral("ぁゃっ") << QStringLiteral("ァャッ");
        QTest::newRow("iteration mark") << QStringLiteral("ゝゞ") << QStringLiteral("ヽヾ");
        // The long-vowel mark ー is kept as it is, with the kana around it folded.
        QTest::newRow("half-width long vowel") << QStringLiteral("ｹｰｷ") << QStringLiteral("ケーキ");
        QTest::newRow("hiragana long vowel")
            << QStringLiteral("けーき") << QStringLiteral("ケーキ");
        QTest::newRow("full-width latin") << QStringLiteral("ＡＢＣａ") << QStringLiteral("abca");
        QTest::newRow("upper case") << QStringLiteral("Ruby SWORD") << QStringLiteral("ruby sword");
        // Case folding is full: ß becomes ss, so a key can be longer than its text.
        QTest::newRow("full case folding") << QStringLiteral("Straße") << QStringLiteral("strasse");
        QTest::newRow("full-width digits") << QStringLiteral("１２３") << QStringLiteral("123");
        // Compatibility forms unfold: ① becomes 1, and ㍿ becomes four kanji.
        QTest::newRow("circled digit") << QStringLiteral("①") << QStringLiteral("1");
        QTest::newRow("ideographic space") << QStringLiteral("剣　盾") << QStringLiteral("剣 盾");
        QTest::newRow("square word") << QStringLiteral("㍿") << QStringLiteral("株式会社");
        // Kanji stay as written, variants such as 髙 included; only the kana changes.
        QTest::newRow("kanji kept") << QStringLiteral("髙い剣") << QStringLiteral("髙イ剣");
        QTest::newRow("replacement character kept")
            << QStringLiteral("a\uFFFDb") << QStringLiteral("a\uFFFDb");
        // Empty text gives an empty key.
        QTest::newRow("empty") << QString() << QString();
    }

    void searchKey_foldsSpellings()
    {
        QFETCH(QString, text);
        QFETCH(QString, key);
        QCOMPARE(searchKey(text), key);
    }

    void searchKey_longExpansion_isWhole()
    {
        // Each ㍿ becomes four characters: more than twice the text's length.
        const QString text(100, QChar(0x337F));
        // The key is built whole however much it grows: 100 characters become 400.
        QCOMPARE(searchKey(text), QStringLiteral("株式会社").repeated(100));
    }

    void searchWords_splitAtSpaces_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("one") << QStringLiteral("ｶﾞﾑ") << QStringList {"ガム"};
        QTest::newRow("two") << QStringLiteral("剣 るびー") << QStringList {"剣", "ルビー"};
        // Leading, trailing and doubled full-width spaces give no empty words, and each word is
        // folded, so Ａ becomes a.
        QTest::newRow("full-width space")
            << QStringLiteral("　剣　　Ａ　") << QStringList {"剣", "a"};
        // Spaces alone, of either width, give no words at all.
        QTest::newRow("only spaces") << QStringLiteral(" 　 ") << QStringList {};
        QTest::newRow("empty") << QString() << QStringList {};
    }

    void searchWords_splitAtSpaces()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, words);
        QCOMPARE(searchWords(search), words);
    }

    void matchesAllWords_needsEveryWordInSomeKey_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<bool>("matches");
        // The keys: a design name and a prize name.
        QTest::newRow("no words") << QStringList {} << true;
        QTest::newRow("in the prize name") << QStringList {"ルビー"} << true;
        QTest::newRow("in the design name") << QStringList {"剣"} << true;
        // Each word may match a different key.
        QTest::newRow("one in each") << QStringList {"剣", "ソード"} << true;
        QTest::newRow("one missing") << QStringList {"剣", "盾"} << false;
        // A word must lie within a single key. The keys are not joined, so 剣ルビー matches neither.
        QTest::newRow("across both") << QStringList {"剣ルビー"} << false;
    }

    void matchesAllWords_needsEveryWordInSomeKey()
    {
        QFETCH(QStringList, words);
        QFETCH(bool, matches);
        // The keys are already in folded form: a design name and a prize name.
        QCOMPARE(matchesAllWords(words, {"剣", "ルビーソード"}), matches);
    }
};

QTEST_GUILESS_MAIN(SearchKeyTest)
#include "tst_searchkey.moc"
