/*
 * Tests the prize file, which is code page 932 text holding PrizeTable::RecordCount records, each
 * a name and a count. PrizeFileFormat turns a table into bytes and back, and PrizeFile::load and
 * save do the same on a path, reporting failures as a PrizeFileError with a kind, a line, a record
 * and a message. The golden fixture must match the table that goldenTable spells out, in both
 * directions and through a load followed by a save. Other cases cover lenient reading, load errors
 * that leave both the table and the file as they were, saves that fail without touching the old
 * file or leaving extra files, and checkPrizeName keeping only names that read back unchanged.
 */
#include "prizes/prizefile.h"
#include "prizes/prizefileformat.h"
#include "prizes/prizename.h"
#include "prizes/prizetable.h"

#include "prizefixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>
#endif

using tessaron::checkPrizeName;
using tessaron::NameRefusal;
using tessaron::PrizeFile;
using tessaron::PrizeFileError;
using tessaron::PrizeFileFormat;
using tessaron::PrizeTable;

namespace {

// 1312 records, as the error message for a short file states.
constexpr int Records = PrizeTable::RecordCount;

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as no bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray blankFile()
{
    // Each blank record is "",0 followed by CRLF: six bytes, which is why tests chop or skip 6.
    return QByteArray("\"\",0\r\n").repeated(Records);
}

// A blank file whose line `line` (from 1) is replaced by text.
QByteArray blankFileWithLine(int line, const QByteArray &text)
{
    QList<QByteArray> lines(Records, QByteArray("\"\",0"));
    // line counts from 1 and must lie within 1 to Records.
    lines[line - 1] = text;
    return lines.join("\r\n") + "\r\n";
}

// What golden.ini holds, spelt out here rather than read through the program's converter.
PrizeTable goldenTable()
{
    PrizeTable table;
    // Fills one slot: the name as text, then the count narrowed to quint8.
    const auto put = [&table](int design, int slot, const QString &name, int count) {
        table.storeEntry(design, slot, name);
        table.setCount(design, slot, quint8(count));
    };
    // Names from the NEC and IBM rows, the fullwidth tilde, half-width kana, backslashes and a
    // comma test both the mapping and the quoting.
    put(8, 0, QString::fromUtf16(u"\u2460番くじ"), 7);
    put(8, 1, QString::fromUtf16(u"\u9AD9島屋の商品券"), 255);
    put(8, 2, QString::fromUtf16(u"波ダッシュ\uFF5E"), 0);
    put(8, 3, QString::fromUtf16(u"\uFF71\uFF72\uFF73"), 1);
    put(8, 4, QStringLiteral("C:\\ソフト\\表"), 3);
    put(8, 5, QStringLiteral("クッキー, 缶入り"), 12);
    put(9, 0, QStringLiteral("ぬいぐるみ"), 2);
    put(9, 2, QStringLiteral("隠れた景品"), 4);
    put(9, 40, QStringLiteral("最後の枠"), 9);
    // An empty name still carries its count.
    put(10, 0, QString(), 1);
    // Spaces at both ends must survive, so quoted names are not trimmed.
    put(11, 0, QStringLiteral("  両端に空白  "), 5);
    put(39, 40, QStringLiteral("ラスト"), 1);
    // Design 20 fills every slot with 景品01, 景品02 and so on, with counts 0, 6, 12 and so on.
    for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
        put(20, slot, QStringLiteral("景品%1").arg(slot + 1, 2, 10, QLatin1Char('0')), slot * 6);
    return table;
}

bool runsAsRoot()
{
#ifdef Q_OS_UNIX
    // Root means an effective user id of 0; on other systems no run counts as root.
    return geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

// Lets the error kind be a QTest data column.
Q_DECLARE_METATYPE(PrizeFileError::Kind)

class PrizeFileTest : public QObject
{
    Q_OBJECT

private slots:
    void goldenFile_loadsItsNamesAndCounts()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        // The fixture is written into a temporary folder so that load reads a real file.
        writeBytes(path, fixture(QStringLiteral("golden.ini")));

        PrizeTable table;
        const auto error = PrizeFile::load(path, table);
        // QVERIFY2 prints the error's message when a load fails.
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QCOMPARE(table, goldenTable());
        // Design 9 names slots 0, 2 and 40: its list keeps the gaps between them.
        const QStringList design9 = table.list(9);
        QCOMPARE(design9.size(), PrizeTable::SlotCount);
        QCOMPARE(
            design9.mid(0, 3),
            (QStringList {QStringLiteral("ぬいぐるみ"), QString(), QStringLiteral("隠れた景品")}));
        QCOMPARE(design9.at(PrizeTable::LastSlot), QStringLiteral("最後の枠"));
        // Design 20, which is full, also gives a list of SlotCount names.
        QCOMPARE(table.list(20).size(), PrizeTable::SlotCount);
    }

    void table_encodesToWhatWindowsWrites()
    {
        // The encoding must equal the fixture byte for byte, so quoting, counts and CRLF line ends
        // all match Windows.
        QCOMPARE(PrizeFileFormat::encode(goldenTable()), fixture(QStringLiteral("golden.ini")));
    }

    void neverLoadedTable_writesEmptyRecords()
    {
        // A default table writes every record as an empty name with a count of 0.
        QCOMPARE(PrizeFileFormat::encode(PrizeTable()), blankFile());
    }

    void countsAreWrittenAsPlainDecimal()
    {
        PrizeTable table;
        table.setCount(8, 0, 7);
        table.setCount(8, 1, 255);
        table.setCount(8, 2, 10);
        // Counts 7, 255 and 10 are written unpadded, and slot 3, never set, writes 0.
        QVERIFY(PrizeFileFormat::encode(table).startsWith(
            "\"\",7\r\n\"\",255\r\n\"\",10\r\n\"\",0\r\n"));
    }

    void file_survivesLoadAndSave_data()
    {
        QTest::addColumn<QString>("fixtureName");
        QTest::newRow("as Windows writes it") << QStringLiteral("golden.ini");
        QTest::newRow("foreign spellings and bytes") << QStringLiteral("foreign.ini");
    }

    void file_survivesLoadAndSave()
    {
        QFETCH(QString, fixtureName);
        // foreign.ini holds bytes that decode to escapes; saving must write them back unchanged.
        const QByteArray original = fixture(fixtureName);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        writeBytes(path, original);

        PrizeTable table;
        QVERIFY(!PrizeFile::load(path, table));
        // Load and save each return an empty error on success.
        QVERIFY(!PrizeFile::save(path, table));

        QCOMPARE(readBytes(path), original);
        // No temporary or backup file remains beside the saved file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList {"Data.ini"});
    }

    void foreignBytes_loadAsEscapes()
    {
        PrizeTable table;
        // The file name is used only in messages; decode reads the bytes it is given.
        QVERIFY(!PrizeFileFormat::decode(fixture(QStringLiteral("foreign.ini")), table,
                                         QStringLiteral("Data.ini")));
        // The names of foreign.ini read as escapes mixed with text, each escape standing exactly
        // where its bytes were.
        QCOMPARE(table.name(8, 0), escapes({0xEE, 0xE0}) + QStringLiteral("橋"));
        QCOMPARE(table.name(8, 1),
                 escapes({0x87, 0x90, 0x87, 0x9A, 0xFA}) + QStringLiteral("T") + escapes({0xFA})
                     + QStringLiteral("J"));
        QCOMPARE(table.name(8, 2),
                 QStringLiteral("A") + escapes({0x80}) + QStringLiteral("B") + escapes({0xA0})
                     + QStringLiteral("C") + escapes({0xFD, 0xFE, 0xFF}));
        // A lead byte at the end of a name is escaped.
        QCOMPARE(table.name(8, 4), QStringLiteral("景品") + escapes({0x81}));
        // Counts still read correctly beside escaped names.
        QCOMPARE(table.count(8, 6), quint8(9));
    }

    void otherLineEnds_readTheSameTable_data()
    {
        QTest::addColumn<QByteArray>("text");

        const QByteArray golden = fixture(QStringLiteral("golden.ini"));
        // LF endings, CR endings, a UTF-8 byte order mark, no final line end and trailing text all
        // give the golden table. Reading stops after the last record, so the unclosed quote after
        // it does no harm.
        QTest::newRow("line feeds only") << QByteArray(golden).replace("\r\n", "\n");
        QTest::newRow("carriage returns only") << QByteArray(golden).replace("\r\n", "\r");
        QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + golden;
        QTest::newRow("no line end after the last record") << golden.chopped(2);
        QTest::newRow("text after the last record") << golden + "\"extra\",999\r\n\"";
    }

    void otherLineEnds_readTheSameTable()
    {
        QFETCH(QByteArray, text);

        PrizeTable table;
        const auto error = PrizeFileFormat::decode(text, table, QStringLiteral("Data.ini"));
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QCOMPARE(table, goldenTable());
    }

    void tolerantReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");

        const auto row
            = [](const char *title, const QByteArray &line, const QString &name, int count) {
                  // Each row replaces record 1 (design 8, slot 0) and leaves every other record
                  // blank.
                  QTest::newRow(title) << blankFileWithLine(1, line) << 0 << name << count;
              };
        // Spaces and tabs before a field are skipped.
        row("spaces and tabs before fields", " \t\"a\", \t7", "a", 7);
        row("spaces inside quotes stay", "\" a \",7", " a ", 7);
        // An unquoted name loses its trailing spaces but keeps the inner ones.
        row("unquoted name", "ab c  ,7", "ab c", 7);
        row("unquoted kanji name", "\x8C\x69\x95\x69,7", "景品", 7);
        // Text after the closing quote, up to the comma, is ignored.
        row("characters after the closing quote", "\"ab\"cd,7", "ab", 7);
        row("count with spaces around", "\"a\", 7 ", "a", 7);
        row("count with a plus sign", "\"a\",+7", "a", 7);
        row("count with leading zeros", "\"a\",007", "a", 7);
        // The count reads an optional sign and the leading digits and drops the rest; a field with
        // no digits counts as 0.
        row("count followed by text", "\"a\",7 pieces", "a", 7);
        // A count in quotes reads the same as a bare one.
        row("quoted count", "\"a\",\"7\"", "a", 7);
        row("minus zero", "\"a\",-0", "a", 0);
        row("count without a number", "\"a\",abc", "a", 0);
        row("empty count", "\"a\",", "a", 0);
        // An empty name field gives an empty name.
        row("empty name field", ",7", "", 7);
        // The fields, not the lines, make the records: here record 1 spans two lines.
        QTest::newRow("record split over two lines")
            << QByteArray("\"a\"\r\n7\r\n") + blankFile().mid(6) << 0 << QStringLiteral("a") << 7;
        // The CRLF inside the quotes stays in the name, and the record still fills slot 1.
        QTest::newRow("line end inside quotes is part of the name")
            << blankFileWithLine(2, "\"a\r\nb\",3") << 1 << QStringLiteral("a\r\nb") << 3;
    }

    void tolerantReading()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, slot);
        QFETCH(QString, name);
        QFETCH(int, count);

        PrizeTable table;
        const auto error = PrizeFileFormat::decode(text, table, QStringLiteral("Data.ini"));
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QCOMPARE(table.name(8, slot), name);
        QCOMPARE(int(table.count(8, slot)), count);
        // Everything else is as blank as the rest of the file.
        PrizeTable expected;
        expected.storeEntry(8, slot, name);
        expected.setCount(8, slot, quint8(count));
        // Comparing whole tables also proves that nothing else was set.
        QCOMPARE(table, expected);
    }

    void loadError_namesLineAndLeavesEverything_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<PrizeFileError::Kind>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("gist");

        using Kind = PrizeFileError::Kind;
        const QByteArray golden = fixture(QStringLiteral("golden.ini"));
        // Offset of the opening quote of record 4's name, the half-width kana in slot 8,3.
        const qsizetype line5 = golden.indexOf("\"\xB1\xB2\xB3\"");
        // An empty file ends before record 1.
        QTest::newRow("empty") << QByteArray() << Kind::Truncated << 1 << QStringLiteral("空");
        QTest::newRow("only spaces") << QByteArray("  ") << Kind::Truncated << 1
                                     << QStringLiteral("景品名の前でファイルが終わって");
        // Cut right after record 4's comma or right before it, the file ends before the count
        // either way.
        QTest::newRow("after the comma of record 4") << golden.first(golden.indexOf(',', line5))
                + "," << Kind::Truncated << 4 << QStringLiteral("獲得数の前でファイルが終わって");
        QTest::newRow("after the name of record 4")
            << golden.first(golden.indexOf(',', line5)) << Kind::Truncated << 4
            << QStringLiteral("獲得数の前でファイルが終わって");
        // line5 + 2 keeps the quote and one byte of the name, so the quote never closes.
        QTest::newRow("inside the name of record 4")
            << golden.first(line5 + 2) << Kind::UnclosedQuote << 4
            << QStringLiteral("景品名を始める引用符");
        // chopped(6) drops the last record, so the file ends before record 1312.
        QTest::newRow("after 1311 records")
            << blankFile().chopped(6) << Kind::Truncated << 1312
            << QStringLiteral("景品名の前でファイルが終わっています（記録は 1312 件必要です）");
        // A count must fit 0 to 255, and the message quotes the digits as written.
        QTest::newRow("count 256")
            << blankFileWithLine(12, "\"a\",256") << Kind::CountOutOfRange << 12
            << QStringLiteral("獲得数 256 が 0～255 の範囲にありません");
        QTest::newRow("count -1") << blankFileWithLine(700, "\"a\",-1") << Kind::CountOutOfRange
                                  << 700 << QStringLiteral("獲得数 -1 が");
        // Twenty digits overflow a 64-bit integer, yet they still report as out of range and not
        // as a wrapped number.
        QTest::newRow("count of twenty digits")
            << blankFileWithLine(1312, "\"a\",99999999999999999999") << Kind::CountOutOfRange
            << 1312 << QStringLiteral("獲得数 99999999999999999999 が");
        // A quoted count is range-checked too, and the message keeps its leading zero.
        QTest::newRow("count 256 in a quoted field")
            << blankFileWithLine(3, "\"a\",\"0256\"") << Kind::CountOutOfRange << 3
            << QStringLiteral("獲得数 0256 が");
        QTest::newRow("quote never closed in the last record")
            << blankFileWithLine(1312, "\"abc,0") << Kind::UnclosedQuote << 1312
            << QStringLiteral("閉じる引用符がありません");
        // A quote opened before the count makes the message name the count.
        QTest::newRow("quoted count never closed")
            << blankFileWithLine(1312, "\"abc\",\"0") << Kind::UnclosedQuote << 1312
            << QStringLiteral("獲得数を始める引用符");
        // Bytes from a fixed formula, so they are the same on every run.
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 7919 + i / 256) % 256);
        // 16 each of line feeds, carriage returns, commas and quotes: far too few fields.
        QTest::newRow("binary garbage")
            << binary << Kind::Truncated << 33 << QStringLiteral("獲得数の前でファイルが終わって");
    }

    void loadError_namesLineAndLeavesEverything()
    {
        QFETCH(QByteArray, text);
        QFETCH(PrizeFileError::Kind, kind);
        QFETCH(int, line);
        QFETCH(QString, gist);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        writeBytes(path, text);
        // The table starts full so the test can see that a failed load leaves it unchanged.
        PrizeTable table = goldenTable();

        const auto error = PrizeFile::load(path, table);
        QVERIFY(error);
        QCOMPARE(error->kind(), kind);
        QCOMPARE(error->line(), line);
        const QString message = error->message();
        // Every message begins with the path, the line and the record.
        QVERIFY2(message.startsWith(path + QStringLiteral(" の %1 行目（記録 ").arg(line)),
                 qPrintable(message));
        QVERIFY2(message.contains(gist), qPrintable(message));
        QCOMPARE(table, goldenTable());
        // Loading never rewrites the file.
        QCOMPARE(readBytes(path), text);
    }

    void loadError_recordIsTheOneBeingRead()
    {
        PrizeTable table;
        const auto error = PrizeFileFormat::decode(blankFileWithLine(42, "\"a\",300"), table,
                                                   QStringLiteral("Data.ini"));
        QVERIFY(error);
        QCOMPARE(error->record(), 42);
        QCOMPARE(error->message(),
                 QStringLiteral(
                     "Data.ini の 42 行目（記録 42）: 獲得数 300 が 0～255 の範囲にありません"));

        // A name that spans two lines puts the line count ahead of the record count.
        const auto later
            = PrizeFileFormat::decode(blankFileWithLine(2, "\"a\r\nb\",0")
                                          .replace("\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",0",
                                                   "\"\",0\r\n\"\",0\r\n\"\",0\r\n\"\",-5"),
                                      table, QStringLiteral("Data.ini"));
        QVERIFY(later);
        QCOMPARE(later->line(), later->record() + 1);
    }

    void missingFile_isAnErrorNamingIt()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        PrizeTable table = goldenTable();

        const auto error = PrizeFile::load(path, table);
        QVERIFY(error);
        QCOMPARE(error->kind(), PrizeFileError::Kind::Missing);
        // The message starts with the path and then says the file was not found.
        QVERIFY2(error->message().startsWith(path + ": "), qPrintable(error->message()));
        QVERIFY2(error->message().contains(QStringLiteral("見つかりません")),
                 qPrintable(error->message()));
        QCOMPARE(table, goldenTable());
        // A failed load creates no file.
        QVERIFY(!QFile::exists(path));
    }

    void unreadableFile_isAnError()
    {
        // A folder in the file's place cannot be read as a file, even by root.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Data.ini")));
        PrizeTable table = goldenTable();

        const auto error = PrizeFile::load(path, table);
        QVERIFY(error);
        QCOMPARE(error->kind(), PrizeFileError::Kind::Unreadable);
        QVERIFY2(error->message().contains(QStringLiteral("読み込めません")),
                 qPrintable(error->message()));
        QCOMPARE(table, goldenTable());
    }

    void save_replacesTheFileAndLeavesNothingElse()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        writeBytes(path, blankFile());

        // Saves over a blank file; success returns an empty error.
        QVERIFY(!PrizeFile::save(path, goldenTable()));
        QCOMPARE(readBytes(path), fixture(QStringLiteral("golden.ini")));
        // Hidden files are listed too, so a leftover temporary file would show up.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList {"Data.ini"});
    }

    void saveIntoMissingFolder_isAnError()
    {
        // The "folder" is a regular file, which no one can create a file in, root included.
        QTemporaryDir folder;
        const QString notAFolder = folder.filePath(QStringLiteral("folder"));
        writeBytes(notAFolder, "not a folder");
        const QString path = notAFolder + QStringLiteral("/Data.ini");

        const auto error = PrizeFile::save(path, goldenTable());
        QVERIFY(error);
        QCOMPARE(error->kind(), PrizeFileError::Kind::NotSaved);
        QVERIFY2(error->message().startsWith(path + ": "), qPrintable(error->message()));
        QVERIFY2(error->message().contains(QStringLiteral("保存できません")),
                 qPrintable(error->message()));
        // The file standing where the folder should be is left untouched.
        QCOMPARE(readBytes(notAFolder), QByteArray("not a folder"));
    }

    void saveIntoReadOnlyFolder_keepsOldFile()
    {
        if (runsAsRoot())
            QSKIP("root writes into read-only folders; saveOnFullDisk_keepsOldFile covers this");
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        const QByteArray old = fixture(QStringLiteral("golden.ini"));
        writeBytes(path, old);
        // The owner may list and enter the folder but not write in it, so nothing can be created
        // beside Data.ini.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));

        const auto error = PrizeFile::save(path, PrizeTable());
        // Permissions are restored before any check, so a failing check cannot leave behind a
        // folder that the temporary folder cannot remove.
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(error);
        QCOMPARE(error->kind(), PrizeFileError::Kind::NotSaved);
        // The old file keeps its bytes.
        QCOMPARE(readBytes(path), old);
    }

    void saveOnFullDisk_keepsOldFile()
    {
#ifdef Q_OS_UNIX
        // A file size limit fails the writes as a full disk would, whoever runs the test.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        const QByteArray old = fixture(QStringLiteral("golden.ini"));
        writeBytes(path, old);

        rlimit limit {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit restore = limit;
        // 1000 bytes is less than the golden file, whose 1312 records take at least six bytes
        // each.
        limit.rlim_cur = 1000;
        // Passing the limit raises SIGXFSZ, which would end the process; with the signal ignored,
        // the write fails instead.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto error = PrizeFile::save(path, goldenTable());
        // The limit and the handler are restored right after save, before any check can return
        // early.
        setrlimit(RLIMIT_FSIZE, &restore);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(error);
        QCOMPARE(error->kind(), PrizeFileError::Kind::NotSaved);
        // The message tells the user that the original file is unchanged.
        QVERIFY2(error->message().contains(QStringLiteral("元のファイルは変わっていません")),
                 qPrintable(error->message()));
        QCOMPARE(readBytes(path), old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList {"Data.ini"});
#else
        QSKIP("needs a file size limit");
#endif
    }

    void checkPrizeName_keepsWhatReadsBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("refusal"); // a NameRefusal::Reason, or -1 for none
        QTest::addColumn<QString>("character");

        QTest::newRow("plain") << QStringLiteral("景品①, ｱｲｳ") << -1 << QString();
        QTest::newRow("empty") << QString() << int(NameRefusal::Reason::Empty) << QString();
        // A single space is a valid name; only empty text is refused as empty.
        QTest::newRow("a space") << QStringLiteral(" ") << -1 << QString();
        QTest::newRow("double quote")
            << QStringLiteral("\"特大\"くま") << int(NameRefusal::Reason::DoubleQuote) << QString();
        QTest::newRow("line feed")
            << QStringLiteral("a\nb") << int(NameRefusal::Reason::LineBreak) << QString();
        QTest::newRow("carriage return")
            << QStringLiteral("a\rb") << int(NameRefusal::Reason::LineBreak) << QString();
        // The refused character is given whole, both UTF-16 units of the emoji.
        QTest::newRow("emoji, named whole")
            << QStringLiteral("くま😀か") << int(NameRefusal::Reason::Unencodable)
            << QStringLiteral("😀");
        // When several characters cannot be encoded, the first one is named.
        QTest::newRow("hangul, the first one")
            << QStringLiteral("상품") << int(NameRefusal::Reason::Unencodable)
            << QStringLiteral("상");
        QTest::newRow("lone surrogate")
            << QString(QChar(0xD800)) << int(NameRefusal::Reason::Unencodable)
            << QString(QChar(0xD800));
    }

    void checkPrizeName_keepsWhatReadsBack()
    {
        QFETCH(QString, name);
        QFETCH(int, refusal);
        QFETCH(QString, character);

        const auto check = checkPrizeName(name);
        // A kept name gives an empty result, which is compared as -1.
        QCOMPARE(check ? int(check->reason) : -1, refusal);
        if (check)
            QCOMPARE(check->character, character);
        // What the rule keeps comes back from the file unchanged.
        if (!check) {
            PrizeTable table;
            table.storeEntry(8, 0, name);
            PrizeTable readBack;
            QVERIFY(!PrizeFileFormat::decode(PrizeFileFormat::encode(table), readBack,
                                             QStringLiteral("Data.ini")));
            // A kept name's slot reads back equal after encode and decode.
            QVERIFY(readBack == table);
        }
    }
};

QTEST_GUILESS_MAIN(PrizeFileTest)
#include "tst_prizefile.moc"
