/*
 * Tests reading, writing and saving the prize data file: a fixed number of records, each a name
 * and a count of 0 to 255, written in code page 932 bytes with CR LF. The helpers build file texts
 * byte by byte (blank files, files as the earlier program wrote them, stream layouts, UTF-16
 * copies) and tables spelt out in code. Each test then decodes a text and compares the PrizeTable,
 * encodes a table and compares the bytes, or loads a file through PrizeFile or PrizeFileSession
 * and checks the error's kind, line, record and message. A refused load must leave both the
 * caller's table and the file unchanged. Every test that touches the disk works in its own
 * QTemporaryDir, which is removed when the test returns.
 */
#include "format/prizefileformat.h"
#include "format/prizefiletext.h"
#include "format/prizetable.h"
#include "storage/prizefile.h"
#include "storage/prizefilesession.h"

#include "cp932.h"
#include "filebytes.h"
#include "prizefixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using tessaron::PrizeFile;
using tessaron::PrizeFileError;
using tessaron::PrizeFileFormat;
using tessaron::PrizeFileSession;
using tessaron::PrizeFileText;
using tessaron::PrizeTable;

namespace {

// Every text the helpers build holds exactly this many records; the "after 1311 records" row
// expects record 1312 to be the first missing one, so this is 1312.
constexpr int Records = PrizeTable::RecordCount;

// Each blank record, an empty quoted name and count 0 with CR LF, is 6 bytes wide, so record n
// starts at byte 6 × (n − 1); rows use mid(6), chopped(6) and insert(6 * 10, …) on that width.
QByteArray blankFile()
{
    return QByteArray("\"\",0\r\n").repeated(Records);
}

// A blank file whose line `line` (from 1) is replaced by text.
QByteArray blankFileWithLine(int line, const QByteArray &text)
{
    // Lines are joined with CR LF, so line must lie in 1..Records for the index below to be valid.
    QList<QByteArray> lines(Records, QByteArray("\"\",0"));
    lines[line - 1] = text;
    // The join leaves the last record without a line end, so one is appended as the writer writes
    // it.
    return lines.join("\r\n") + "\r\n";
}

// Each byte of ASCII text as a UTF-16 code unit, as an editor that re-saves the file writes it.
QByteArray utf16(const QByteArray &text, bool bigEndian)
{
    // The buffer starts all NUL, so the other byte of each code unit stays NUL and the text gains
    // the NUL bytes that the decoder's checks look for.
    QByteArray wide(2 * text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        wide[2 * i + (bigEndian ? 1 : 0)] = text[i];
    return wide;
}

// What golden.ini holds, spelt out here rather than read through the program's converter.
PrizeTable goldenTable()
{
    PrizeTable table;
    // Names are given as Unicode and turned into code page 932 bytes, so this table tests the
    // decoder against an independent spelling rather than against its own conversion.
    const auto put = [&table](int design, int slot, const QString &name, int count) {
        table.setSlot(design, slot, cp932(name), quint8(count));
    };
    put(8, 0, QString::fromUtf16(u"\u2460番くじ"), 7);
    put(8, 1, QString::fromUtf16(u"\u9AD9島屋の商品券"), 255);
    put(8, 2, QString::fromUtf16(u"波ダッシュ\uFF5E"), 0);
    put(8, 3, QString::fromUtf16(u"\uFF71\uFF72\uFF73"), 1);
    put(8, 4, QStringLiteral("C:\\ソフト\\表"), 3);
    put(8, 5, QStringLiteral("クッキー, 缶入り"), 12);
    put(9, 0, QStringLiteral("ぬいぐるみ"), 2);
    put(9, 2, QStringLiteral("隠れた景品"), 4);
    put(9, 40, QStringLiteral("最後の枠"), 9);
    // A slot with an empty name but a nonzero count, so free names and counts are checked apart.
    put(10, 0, QString(), 1);
    put(11, 0, QStringLiteral("  両端に空白  "), 5);
    put(39, 40, QStringLiteral("ラスト"), 1);
    // Design 20 is filled in every slot, with counts slot × 6 running from 0 to 240, which covers
    // one, two and three digit counts while staying in range.
    for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
        put(20, slot, QStringLiteral("景品%1").arg(slot + 1, 2, 10, QLatin1Char('0')), slot * 6);
    return table;
}

// A file as the earlier Windows program wrote it: record r holds names[r] (free where there are no
// more names) and the count r % 256, each record "name",count and CR LF, with no escaping; then
// after, what a user kept after the last record.
QByteArray originalFile(const QByteArrayList &names, const QByteArray &after)
{
    QByteArray text;
    // names.value returns an empty array past the end of the list, so a short list leaves every
    // later record free; the count wraps, so record 256 has count 0 and record 1311 has count 31.
    for (int record = 0; record < Records; ++record)
        text += '"' + names.value(record) + "\"," + QByteArray::number(record % 256) + "\r\n";
    // The notes come after the final CR LF and are not part of any record.
    return text + after;
}

// Bytes cut into names of at most size bytes, each cut between two characters of the fixture.
QByteArrayList cutIntoNames(const QByteArray &bytes, qsizetype size)
{
    QByteArrayList names;
    // mid clamps the final piece, so 4,500 bytes with size 2000 give names of 2000, 2000 and 500
    // bytes.
    for (qsizetype at = 0; at < bytes.size(); at += size)
        names << bytes.mid(at, size);
    return names;
}

// A table whose records mix the shapes the stream rule meets: names and free places, names that
// hold double quotes as the writer writes them (records 100, 500 and 1000), counts of every width.
PrizeTable streamTable()
{
    PrizeTable table;
    for (int record = 0; record < Records; ++record) {
        // Records run design by design: record 0 is slot 0 of FirstDesign, and record SlotCount is
        // slot 0 of the next design.
        const int design = PrizeTable::FirstDesign + record / PrizeTable::SlotCount;
        const int slot = record % PrizeTable::SlotCount;
        QByteArray name;
        if (record == 100)
            name = "12\"\x83\x43\x83\x93\x83\x60"; // 12"インチ
        else if (record == 500)
            name = "a\",5";
        else if (record == 1000)
            name = "\"x";
        else if (record % 3 != 1)
            name = "n" + QByteArray::number(record);
        // The count record % 256 gives the counts one, two and three digits.
        table.setSlot(design, slot, name, quint8(record % 256));
    }
    return table;
}

// The records of streamTable() laid out as lay says: lay(record, "\"name\"", "count") gives what
// stands before the record (a separator, blanks) and the record itself. A record whose name holds
// a double quote stands alone on its line, as the writer writes it.
template <typename Lay> QByteArray streamFile(Lay lay)
{
    const PrizeTable table = streamTable();
    QByteArray text;
    for (int record = 0; record < Records; ++record) {
        const int design = PrizeTable::FirstDesign + record / PrizeTable::SlotCount;
        const int slot = record % PrizeTable::SlotCount;
        // The name is put between quotes with no escaping, as the writer does, so a name holding a
        // quote yields more than two quote characters.
        const QByteArray name = '"' + table.nameBytes(design, slot).toByteArray() + '"';
        const QByteArray count = QByteArray::number(table.count(design, slot));
        // More than two quotes means the name itself holds one: such a record is put on a line of
        // its own, preceded by CR LF when the text so far does not end at a line start, whatever
        // the layout says.
        if (name.count('"') > 2)
            text += (text.isEmpty() || text.endsWith('\n') ? "" : "\r\n") + name + ',' + count
                + "\r\n";
        else
            text += lay(record, text.isEmpty() || text.endsWith('\n'), name, count);
    }
    return text;
}

ino_t inodeOf(const QString &path)
{
    // The struct is zeroed and 0 is returned when stat fails, so a missing path reads as inode 0;
    // the save test compares inodes to tell a file left in place from one replaced.
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace

// The kinds of entries other than a regular prize file that notAPrizeFile_isRefusedAtOnce creates
// at the Data.ini path.
enum class Thing { Fifo, DeviceLink, Folder, FolderLink, Socket, LinkLoop, SparseFile };

// Registering both enums lets QTest::addColumn and QFETCH carry them in data rows.
Q_DECLARE_METATYPE(PrizeFileError::Kind)
Q_DECLARE_METATYPE(Thing)

class PrizeFileTest : public QObject
{
    Q_OBJECT

private slots:
    void goldenFile_loadsItsNamesAndCounts()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(path, fixture(QStringLiteral("golden.ini"))));

        PrizeTable table;
        // An empty result means the load succeeded; otherwise it holds the error whose message is
        // printed below.
        const auto error = PrizeFile::load(path, table);
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        // The whole table is compared, so any slot read from a line it should not come from fails
        // here.
        QCOMPARE(table, goldenTable());
        // Design 9 names slots 0, 2 and 40: its list keeps the gaps between them.
        const QStringList design9 = table.list(9);
        // list(9) has an entry for every slot even though only three are named; the unnamed ones
        // are empty strings.
        QCOMPARE(design9.size(), PrizeTable::SlotCount);
        QCOMPARE(
            design9.mid(0, 3),
            (QStringList {QStringLiteral("ぬいぐるみ"), QString(), QStringLiteral("隠れた景品")}));
        QCOMPARE(design9.at(PrizeTable::LastSlot), QStringLiteral("最後の枠"));
        // Design 20 is full, so its list has exactly SlotCount entries.
        QCOMPARE(table.list(20).size(), PrizeTable::SlotCount);
    }

    void table_encodesToWhatWindowsWrites()
    {
        // Encoding the spelt-out table must give the fixture byte for byte, so the golden file is
        // both the reader's and the writer's reference.
        QCOMPARE(PrizeFileFormat::encode(goldenTable()), fixture(QStringLiteral("golden.ini")));
    }

    // The text a save writes is the encoded table, made of the table's own name bytes, and stays
    // so when the table it was made of changes or goes.
    void fileText_isTheTableAndOutlivesIt()
    {
        // Held by pointer so the table can be destroyed while the PrizeFileText made from it is
        // still checked.
        auto table = std::make_unique<PrizeTable>(goldenTable());
        // A name with a double quote and a line end, which the writer cannot put out as it stands.
        table->storeEntry(8, 6, "a\"\r\nb");
        const QByteArray encoded = PrizeFileFormat::encode(*table);
        // The quote comes out as "?" while the CR LF stays inside the quotes; the slot's count
        // reads 1 after storeEntry.
        QVERIFY(encoded.contains("\"a?\r\nb\",1\r\n"));
        const PrizeFileText text(*table);
        QCOMPARE(text.bytes(), encoded);
        // isText is an exact comparison: one byte fewer or one blank more is not the text.
        QVERIFY(text.isText(encoded));
        QVERIFY(!text.isText(encoded.chopped(1)));
        QVERIFY(!text.isText(encoded + " "));
        // Changing the table after the text was made, then destroying it, must leave the bytes as
        // they were.
        table->storeEntry(8, 0, QByteArray("changed"));
        table.reset();
        QCOMPARE(text.bytes(), encoded);
    }

    void neverLoadedTable_writesEmptyRecords()
    {
        // A table that was never loaded encodes as every record blank, the same 6-byte records
        // that blankFile() builds.
        QCOMPARE(PrizeFileFormat::encode(PrizeTable()), blankFile());
    }

    void countsAreWrittenAsPlainDecimal()
    {
        PrizeTable table;
        table.setCount(8, 0, 7);
        table.setCount(8, 1, 255);
        table.setCount(8, 2, 10);
        // Counts come out without padding or sign, and the fourth record, never set, is still 0.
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
        const QByteArray original = fixture(fixtureName);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(path, original));

        // The inode from before is what tells whether a later save rewrote the file or left it
        // alone.
        const ino_t before = inodeOf(path);
        {
            // A run that changes nothing leaves the file alone.
            PrizeFileSession session(path);
            // claim, load and save each report failure through a value that is empty on success.
            QVERIFY(!session.claim());
            PrizeTable table;
            QVERIFY(!session.load(table));
            // Saving an unchanged table must not replace the file, so the inode stays the same.
            QVERIFY(!session.save(table).failure);
            QCOMPARE(inodeOf(path), before);

            // A change of the last count writes every other record back as it was.
            table.setCount(PrizeTable::LastDesign, PrizeTable::LastSlot, 42);
            QVERIFY(!session.save(table).failure);
            // A new inode shows the save put a new file in place rather than writing into the old
            // one.
            QVERIFY(inodeOf(path) != before);
            // Searching backwards from three bytes before the end skips the final digit and CR LF
            // and lands on the last record's comma; +1 keeps everything up to and including it,
            // whatever width the old count had.
            const qsizetype lastRecord = original.lastIndexOf(',', original.size() - 3) + 1;
            QCOMPARE(readBytes(path), original.first(lastRecord) + "42\r\n");
        }
        // The file as it was opened is the one version kept.
        const QStringList versions
            = QDir(path + QStringLiteral(".versions")).entryList(QDir::Files);
        QCOMPARE(versions.size(), 1);
        QCOMPARE(readBytes(path + QStringLiteral(".versions/") + versions.first()), original);
        // Only the file and its versions folder remain: a save leaves no temporary files beside
        // them.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList {"Data.ini", "Data.ini.versions"}));
    }

    // Every file the earlier Windows program could write loads, its names as their bytes, and is
    // written back byte for byte: names of any length and holding any bytes that code page 932
    // reads, double quotes as they stood, gaps, and (not written back) notes after the records.
    void originalFile_loadsAndComesBackByteForByte_data()
    {
        QTest::addColumn<QByteArrayList>("names");
        QTest::addColumn<QByteArray>("after");

        const QByteArray kanji("\x8C\x69"); // 景
        // A name longer than one byte can count, which some readers might cap.
        QTest::newRow("a name of 256 bytes")
            << QByteArrayList {QByteArray(256, 'x')} << QByteArray();
        QTest::newRow("names of 4,000 and 30,000 bytes")
            << QByteArrayList {kanji.repeated(2000), "",
                               "\xB1" + kanji + "a,b c" + QByteArray(29993, 'z')}
            << QByteArray();
        // QByteArrayList(Records - 1) gives 1311 empty names, so the long name lands in record
        // 1312, the last.
        QTest::newRow("a name of 65,535 bytes in the last record") << QByteArrayList(Records - 1)
                + QByteArrayList {QByteArray(65535, 'y')} << QByteArray();
        // Names whose quotes make them look like several fields or records, such as ",0 or ","
        // inside; the writer wrote them unescaped, so each must read back as one name.
        QTest::newRow("names holding double quotes")
            << QByteArrayList {"12\"\x83\x43\x83\x93\x83\x60",
                               "\"\x93\xC1\x91\xE5\"\x82\xAD\x82\xDC",
                               "ab\",cd",
                               "a\",5",
                               "end\"",
                               "\"",
                               "\"\"\"",
                               "\",\"",
                               "a\"\"b",
                               " \"x\" ",
                               "\",0",
                               "x\"\t",
                               "\xEF\xBB\xBF\"a"}
            << QByteArray();
        // The fixture is cut into 2000-byte names so that each record holds a run of two-byte
        // characters.
        QTest::newRow("every pair that Windows reads, as names")
            << cutIntoNames(fixture(QStringLiteral("every-pair.cp932")), 2000) << QByteArray();
        QTest::newRow("single bytes, controls and blanks")
            << QByteArrayList {"\x80\xA0\xFD\xFE\xFF",
                               "\x01\x02\x1A\x1B\x1C\x1F\x7F",
                               "\t a \t",
                               " ",
                               "C:\\\x83\x5C\\",
                               ",,,",
                               "\x81"}
            << QByteArray();
        QByteArrayList gaps(Records);
        gaps[0] = "first";
        gaps[5] = "after a gap";
        gaps[40] = "slot 40";
        // 41 × 31 + 40 is record 1311, the last one: slot 40 of design 39.
        gaps[41 * 31 + 40] = "the last slot";
        QTest::newRow("gaps and counts on free slots") << gaps << QByteArray();
        QByteArrayList full;
        // SlotCount names fill records 0 to 40, every slot of the first design.
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
            full << kanji + QByteArray::number(slot);
        QTest::newRow("a full design") << full << QByteArray();
        QTest::newRow("notes after the last record")
            << QByteArrayList {"a"} << QByteArray("\x83\x81\x83\x82: 2026\r\n\"x\",300\r\n\"");
    }

    void originalFile_loadsAndComesBackByteForByte()
    {
        QFETCH(QByteArrayList, names);
        QFETCH(QByteArray, after);

        const QByteArray text = originalFile(names, after);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(path, text));
        PrizeTable table;
        const auto error = PrizeFile::load(path, table);
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        // Each record is checked against the names and counts the text was built from, not against
        // a table built by the code under test.
        for (int record = 0; record < Records; ++record) {
            const int design = PrizeTable::FirstDesign + record / PrizeTable::SlotCount;
            const int slot = record % PrizeTable::SlotCount;
            // The failure message numbers records from 1, as the error messages do, and shows the
            // name bytes in hex so unprintable bytes stay visible.
            if (table.nameBytes(design, slot) != names.value(record)
                || table.count(design, slot) != record % 256) {
                QFAIL(qPrintable(QStringLiteral("record %1 reads as %2, %3")
                                     .arg(record + 1)
                                     .arg(QString::fromLatin1(
                                         table.nameBytes(design, slot).toByteArray().toHex(' ')))
                                     .arg(table.count(design, slot))));
            }
        }
        // The encoding must equal the text without the notes: notes after the records are read
        // past but never written back.
        QCOMPARE(PrizeFileFormat::encode(table), text.chopped(after.size()));
    }

    // Bytes that Windows reads but never writes, and bytes that are no character at all: kept as
    // they are, and shown as Windows shows them.
    void foreignBytes_areKeptAndShownAsWindowsShowsThem()
    {
        const QByteArray text = fixture(QStringLiteral("foreign.ini"));
        PrizeTable table;
        // decode takes the text directly; the file name is only used in error messages.
        QVERIFY(!PrizeFileFormat::decode(text, table, QStringLiteral("Data.ini")));
        // nameBytes keeps the bytes exactly as read, while name() below is what the user sees.
        QCOMPARE(table.nameBytes(8, 0), QByteArrayView("\xEE\xE0\x8B\xB4"));
        QCOMPARE(table.name(8, 0), QStringLiteral("髙橋"));
        QCOMPARE(table.name(8, 1), QStringLiteral("≒∵￢Ⅰ"));
        // Bytes that are no character show as U+FFFD, one per byte or pair as the expected strings
        // give.
        QCOMPARE(table.name(8, 2), QStringLiteral("A\uFFFDB\uFFFDC\uFFFD\uFFFD\uFFFD"));
        QCOMPARE(table.name(8, 4), QStringLiteral("景品\uFFFD"));
        QCOMPARE(table.count(8, 6), quint8(9));
        // However the names are shown, encoding writes the original bytes back unchanged.
        QCOMPARE(PrizeFileFormat::encode(table), text);
    }

    void otherLineEnds_readTheSameTable_data()
    {
        QTest::addColumn<QByteArray>("text");

        const QByteArray golden = fixture(QStringLiteral("golden.ini"));
        QTest::newRow("line feeds only") << QByteArray(golden).replace("\r\n", "\n");
        // A file with CR alone as line end reads the same as one with CR LF.
        QTest::newRow("carriage returns only") << QByteArray(golden).replace("\r\n", "\r");
        // A UTF-8 byte order mark is accepted at the very start of the file only; the error rows
        // refuse one anywhere else.
        QTest::newRow("UTF-8 byte order mark") << "\xEF\xBB\xBF" + golden;
        // chopped(2) removes the final CR LF, so the last count ends at the end of the file.
        QTest::newRow("no line end after the last record") << golden.chopped(2);
        // Text after the last record, even with a quote that never closes, is not read.
        QTest::newRow("text after the last record") << golden + "\"extra\",999\r\n\"";
        QTest::newRow("NUL and UTF-16 after the last record")
            << golden + QByteArray("\0\xFF\xFE\"\0", 5);
    }

    void otherLineEnds_readTheSameTable()
    {
        QFETCH(QByteArray, text);

        PrizeTable table;
        const auto error = PrizeFileFormat::decode(text, table, QStringLiteral("Data.ini"));
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QCOMPARE(table, goldenTable());
    }

    // The stream rule: a comma or a line end ends a field, so where the lines break does not
    // matter. Each layout reads as the table the writer would write one record a line, and a
    // record that reads by the plain rule is read so, also beside names that hold quotes.
    void streamLayouts_readTheSameTable_data()
    {
        QTest::addColumn<QByteArray>("text");
        using Layout = QByteArray (*)(int, bool, const QByteArray &, const QByteArray &);
        const auto add
            = [](const char *title, Layout lay) { QTest::newRow(title) << streamFile(lay); };
        add("one record a line", [](int, bool, const QByteArray &name, const QByteArray &count) {
            return name + ',' + count + "\r\n";
        });
        add("three records a line",
            [](int record, bool lineStart, const QByteArray &name, const QByteArray &count) {
                const QByteArray before = lineStart ? "" : ",";
                // Records 0, 1 and 2 share a line, joined by commas, and every record with record
                // % 3 == 2 ends its line.
                return before + name + ',' + count + (record % 3 == 2 ? "\r\n" : "");
            });
        add("every record on one line",
            [](int, bool lineStart, const QByteArray &name, const QByteArray &count) {
                return (lineStart ? "" : ",") + name + ',' + count;
            });
        add("each count on the next line",
            [](int, bool, const QByteArray &name, const QByteArray &count) {
                // The line end stands where the comma was, so a line end must end the name field
                // just as a comma does.
                return name + "\r\n" + count + "\r\n";
            });
        add("a line break where the comma was, lines of LF",
            [](int record, bool lineStart, const QByteArray &name, const QByteArray &count) {
                // Odd records start on a new line after LF, even ones follow a comma, so both
                // separators alternate between records.
                const QByteArray before = lineStart ? "" : (record % 2 ? "\n" : ",");
                return before + name + '\n' + count;
            });
        add("blanks before every field",
            [](int, bool lineStart, const QByteArray &name, const QByteArray &count) {
                // A blank and a tab before the name, and blanks on both sides of the comma, must
                // all be skipped.
                return (lineStart ? "" : ",") + QByteArray(" \t") + name + " ,\t " + count;
            });
    }

    void streamLayouts_readTheSameTable()
    {
        QFETCH(QByteArray, text);
        PrizeTable table;
        const auto error = PrizeFileFormat::decode(text, table, QStringLiteral("Data.ini"));
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        QCOMPARE(table, streamTable());
        // Written back as the writer writes it.
        QCOMPARE(PrizeFileFormat::encode(table), PrizeFileFormat::encode(streamTable()));
    }

    void tolerantReading_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("count");

        // Each row puts its line in place of record 1, so the result is read from slot 0 of design
        // 8.
        const auto row
            = [](const char *title, const QByteArray &line, const QString &name, int count) {
                  QTest::newRow(title) << blankFileWithLine(1, line) << 0 << name << count;
              };
        row("spaces and tabs before fields", " \t\"a\", \t7", "a", 7);
        row("spaces inside quotes stay", "\" a \",7", " a ", 7);
        // The count is read from its leading digits; the rest of the field is ignored.
        row("spaces around the separator", "\"a b\"  ,  7 pieces", "a b", 7);
        row("unquoted name", "ab c  ,7", "ab c", 7);
        row("unquoted kanji name", "\x8C\x69\x95\x69,7", "景品", 7);
        // Without an opening quote the name runs to the comma, its quotes kept as bytes.
        row("unquoted name holding double quotes", "ab\"c\"\",7", "ab\"c\"\"", 7);
        row("count with spaces around", "\"a\", 7 ", "a", 7);
        row("count with a plus sign", "\"a\",+7", "a", 7);
        row("count with leading zeros", "\"a\",007", "a", 7);
        row("count followed by text", "\"a\",7 pieces", "a", 7);
        // Minus zero reads as 0 rather than being refused as out of range.
        row("minus zero", "\"a\",-0", "a", 0);
        // A count field with no digits reads as 0, not as an error.
        row("count without a number", "\"a\",abc", "a", 0);
        // Records that read by the plain rule are read so, whatever the rest of their line holds.
        QTest::newRow("an empty name, then more records on its line")
            << QByteArray("\"\",0,\"\",0,\"n6\",6\r\n") + blankFile().mid(18) << 2
            << QStringLiteral("n6") << 6;
        // The comma between quotes is part of the name; the count field after the real comma has
        // no digits and reads as 0.
        row("comma in a quoted name, count without a number", "\"a,b\",x", "a,b", 0);
        row("empty count", "\"a\",", "a", 0);
        row("count of blanks", "\"a\", \t ", "a", 0);
        row("name of 255 bytes", "\"" + QByteArray(255, 'x') + "\",1", QString(255, 'x'), 1);
        row("unquoted name of 255 bytes", QByteArray(255, 'x') + ",1", QString(255, 'x'), 1);
        // 127 two-byte characters and one more byte make 255 bytes, so the name's last character
        // is a single byte.
        row("name of 127 full-width characters and one more byte",
            "\"" + QByteArray("\x8C\x69").repeated(127) + "x\",1",
            QStringLiteral("景").repeated(127) + "x", 1);
        // The fields, not the lines, make the records: here record 1 spans two lines.
        QTest::newRow("record split over two lines")
            << QByteArray("\"a\"\r\n7\r\n") + blankFile().mid(6) << 0 << QStringLiteral("a") << 7;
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
        // The expected table is blank but for this one slot, so the check also proves that no
        // other record was touched.
        expected.setSlot(8, slot, cp932(name), quint8(count));
        QCOMPARE(table, expected);
    }

    // An unquoted name goes back between quotes, byte for byte; one that holds a double quote as
    // the writer writes every such name, which reads back whole.
    void unquotedName_readsBackTheSame_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("written");

        QTest::newRow("quote inside")
            << QByteArray("ab\"c,3") << QByteArray("ab\"c") << QByteArray("\"ab\"c\",3");
        QTest::newRow("quotes at the end")
            << QByteArray("ab\"\",3") << QByteArray("ab\"\"") << QByteArray("\"ab\"\"\",3");
        QTest::newRow("a quoted word inside")
            << QByteArray("a \"b\" c,3") << QByteArray("a \"b\" c")
            << QByteArray("\"a \"b\" c\",3");
        // Blanks around an unquoted name are dropped, and the count "+03" is written back as 3.
        QTest::newRow("blanks around")
            << QByteArray("  ab\"c \t,+03") << QByteArray("ab\"c") << QByteArray("\"ab\"c\",3");
        QTest::newRow("kanji around a quote")
            << QByteArray("\x8C\x69\"\x95\x69,3") << QByteArray("\x8C\x69\"\x95\x69")
            << QByteArray("\"\x8C\x69\"\x95\x69\",3");
        QTest::newRow("lead byte before a quote")
            << QByteArray("\x81\"x,3") << QByteArray("\x81\"x") << QByteArray("\"\x81\"x\",3");
        QTest::newRow("no quote") << QByteArray("ab c,3") << QByteArray("ab c")
                                  << QByteArray("\"ab c\",3");
        QTest::newRow("no quote, blanks around")
            << QByteArray(" ab ,3") << QByteArray("ab") << QByteArray("\"ab\",3");
    }

    void unquotedName_readsBackTheSame()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, written);

        PrizeTable table;
        // The line replaces record 1, so the name is read into slot 0 of design 8.
        QVERIFY(!PrizeFileFormat::decode(blankFileWithLine(1, line), table,
                                         QStringLiteral("Data.ini")));
        QCOMPARE(table.nameBytes(8, 0), QByteArrayView(name));
        const QByteArray text = PrizeFileFormat::encode(table);
        // The name goes back between quotes, with the rest of the file blank as before.
        QCOMPARE(text, blankFileWithLine(1, written));

        PrizeTable readBack;
        // Reading the written text and writing it again gives the same table and the same bytes,
        // so a second save changes nothing.
        QVERIFY(!PrizeFileFormat::decode(text, readBack, QStringLiteral("Data.ini")));
        QCOMPARE(readBack, table);
        QCOMPARE(PrizeFileFormat::encode(readBack), text);
    }

    // Names that hold double quotes are written as they are, as the earlier Windows program wrote
    // them, and read back whole; only a name that also holds a line end, which no file gives and
    // the name entry refuses, has its quotes written as "?", so that the file still loads.
    void nameWithQuotes_isWrittenAsItIsAndReadsBack_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("readBack");

        const auto row = [](const char *title, const QByteArray &name) {
            // Each plain row expects the name written between quotes with no change, followed by a
            // count of 1, and read back as the same bytes.
            QTest::newRow(title) << name << "\"" + name + "\",1" << name;
        };
        row("quote first", "\"a");
        row("only a quote", "\"");
        row("only quotes", "\"\"\"\"");
        row("quote last", "a\"");
        row("blank first", " a\"");
        row("blank last", "a\"\t");
        row("comma after a quote", "a\",b");
        row("quote, comma and digits", "a\",5");
        row("quote, comma and digits, twice", "\",1\",2");

        row("UTF-8 byte order mark first", "\xEF\xBB\xBF\"a");
        // Names starting with a byte order mark are written as they are, even though such bytes
        // before a name are refused in a file as read.
        row("UTF-16 byte order mark first", "\xFF\xFE\"a");
        QTest::newRow("quote and line end")
            << QByteArray("a\"\r\nb") << QByteArray("\"a?\r\nb\",1") << QByteArray("a?\r\nb");
        // As written, it would read as two records, "a" and "b", as the earlier program read it.
        QTest::newRow("a record in the name")
            << QByteArray("a\",7,\"b") << QByteArray("\"a?,7,?b\",1") << QByteArray("a?,7,?b");
    }

    void nameWithQuotes_isWrittenAsItIsAndReadsBack()
    {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, readBack);

        PrizeTable table;
        // storeEntry is the path the name entry takes; the expected text shows it leaves a count
        // of 1 in this slot.
        table.storeEntry(8, 0, name);
        const QByteArray text = PrizeFileFormat::encode(table);
        // The written record must be followed by the untouched blank second record; on failure the
        // first 20 bytes are shown in hex.
        QVERIFY2(text.startsWith(written + "\r\n\"\",0\r\n"),
                 text.first(20).toHex(' ').constData());
        PrizeTable loaded;
        const auto error = PrizeFileFormat::decode(text, loaded, QStringLiteral("Data.ini"));
        QVERIFY2(!error, error ? qPrintable(error->message()) : "");
        // Only the name is checked after reading back, since the readBack column may differ from
        // the stored name.
        QCOMPARE(loaded.nameBytes(8, 0), QByteArrayView(readBack));
    }

    // Damaged and hostile texts: each is refused with a message that names the line and record
    // where it went wrong (line 0: the file as a whole), and neither the table nor the file
    // changes.
    void loadError_namesLineAndLeavesEverything_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<PrizeFileError::Kind>("kind");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("record");
        QTest::addColumn<QString>("gist");

        using Kind = PrizeFileError::Kind;
        const QByteArray golden = fixture(QStringLiteral("golden.ini"));
        // The offset of record 4's quoted name, the record these rows cut into, as their expected
        // line and record 4 show.
        const qsizetype line5 = golden.indexOf("\"\xB1\xB2\xB3\"");
        QTest::newRow("empty") << QByteArray() << Kind::Truncated << 1 << 1 << QStringLiteral("空");
        QTest::newRow("only spaces") << QByteArray("  ") << Kind::Truncated << 1 << 1
                                     << QStringLiteral("景品名の前でファイルが終わって");
        QTest::newRow("after the comma of record 4")
            << golden.first(golden.indexOf(',', line5)) + "," << Kind::Truncated << 4 << 4
            << QStringLiteral("獲得数の前でファイルが終わって");
        QTest::newRow("after the name of record 4")
            << golden.first(golden.indexOf(',', line5)) << Kind::Truncated << 4 << 4
            << QStringLiteral("獲得数の前でファイルが終わって");
        QTest::newRow("inside the name of record 4")
            << golden.first(line5 + 2) << Kind::UnclosedQuote << 4 << 4
            << QStringLiteral("景品名を始める引用符");
        QTest::newRow("after 1311 records")
            << blankFile().chopped(6) << Kind::Truncated << 1312 << 1312
            << QStringLiteral("景品名の前でファイルが終わっています（記録は 1312 件必要です）");
        QTest::newRow("count 256")
            << blankFileWithLine(12, "\"a\",256") << Kind::CountOutOfRange << 12 << 12
            << QStringLiteral("獲得数 256 が 0～255 の範囲にありません");
        QTest::newRow("count -1") << blankFileWithLine(700, "\"a\",-1") << Kind::CountOutOfRange
                                  << 700 << 700 << QStringLiteral("獲得数 -1 が");
        QTest::newRow("count of twenty digits")
            << blankFileWithLine(1312, "\"a\",99999999999999999999") << Kind::CountOutOfRange
            << 1312 << 1312 << QStringLiteral("獲得数 99999999999999999999 が");
        QTest::newRow("quote never closed in the last record")
            << blankFileWithLine(1312, "\"abc,0") << Kind::UnclosedQuote << 1312 << 1312
            << QStringLiteral("閉じる引用符がありません");
        // A quote left open swallows the next line up to that line's first quote.
        QTest::newRow("quote never closed before another record")
            << blankFileWithLine(30, "\"abc,0") << Kind::TextAfterQuote << 31 << 30
            << QStringLiteral("閉じる引用符 \" の後に");

        // Fields that no longer line up.
        QTest::newRow("blank line")
            << QByteArray(blankFile()).insert(6 * 10, "\r\n") << Kind::EmptyName << 11 << 11
            << QStringLiteral("景品名の欄が空です");
        QTest::newRow("blank line at the start")
            << "\r\n" + blankFile() << Kind::EmptyName << 1 << 1 << QStringLiteral("空行");
        QTest::newRow("line of blanks")
            << QByteArray(blankFile()).insert(6 * 3, " \t \r\n") << Kind::EmptyName << 4 << 4
            << QStringLiteral("景品名の欄が空です");
        QTest::newRow("line ends doubled to CR CR LF")
            << QByteArray(golden).replace("\r\n", "\r\r\n") << Kind::EmptyName << 2 << 2
            << QStringLiteral("重なった改行");
        QTest::newRow("line ends doubled to CR LF CR LF")
            << QByteArray(golden).replace("\r\n", "\r\n\r\n") << Kind::EmptyName << 2 << 2
            << QStringLiteral("景品名の欄が空です");
        QTest::newRow("empty unquoted name") << blankFileWithLine(9, ",3") << Kind::EmptyName << 9
                                             << 9 << QStringLiteral("空の景品名は \"\" と書きます");
        // A closing quote followed by more text and another quote on the same line is refused, not
        // read as an unquoted name.
        QTest::newRow("text after the closing quote on a line of another shape")
            << blankFileWithLine(5, "\"a\"b\",3 pieces") << Kind::TextAfterQuote << 5 << 5
            << QStringLiteral("余分な文字があります");
        QTest::newRow("a quoted name whose quotes reach the next line")
            << blankFileWithLine(5, "\"a\"b\r\nc\",3") << Kind::TextAfterQuote << 5 << 5
            << QStringLiteral("余分な文字があります");
        QTest::newRow("text after the closing quote")
            << blankFileWithLine(6, "\"ab\" cd,7") << Kind::TextAfterQuote << 6 << 6
            << QStringLiteral("余分な文字があります");
        QTest::newRow("text after a closing quote two lines on")
            << blankFileWithLine(6, "\"a\r\nb\r\n\"x,7") << Kind::TextAfterQuote << 8 << 6
            << QStringLiteral("余分な文字があります");
        QTest::newRow("quoted count")
            << blankFileWithLine(3, "\"a\",\"7\"") << Kind::QuoteInCount << 3 << 3
            << QStringLiteral("獲得数の欄に引用符 \" があります");
        QTest::newRow("count 256 in a quoted field")
            << blankFileWithLine(3, "\"a\",\"0256\"") << Kind::QuoteInCount << 3 << 3
            << QStringLiteral("獲得数の欄に引用符");
        QTest::newRow("quoted count never closed")
            << blankFileWithLine(1312, "\"abc\",\"0") << Kind::QuoteInCount << 1312 << 1312
            << QStringLiteral("獲得数の欄に引用符");
        QTest::newRow("quote after the count")
            << blankFileWithLine(3, "\"a\",7\"") << Kind::QuoteInCount << 3 << 3
            << QStringLiteral("獲得数の欄に引用符");
        QTest::newRow("a field too many")
            << blankFileWithLine(40, "\"a\",1,\"b\"") << Kind::QuoteInCount << 41 << 41
            << QStringLiteral("並びがずれています");
        QTest::newRow("a field too few") << blankFileWithLine(40, "\"a\"") << Kind::QuoteInCount
                                         << 41 << 40 << QStringLiteral("並びがずれています");

        // Other encodings than Shift_JIS.
        QTest::newRow("UTF-16LE with its byte order mark")
            << "\xFF\xFE" + utf16(blankFile(), false) << Kind::NotShiftJis << 1 << 1
            << QStringLiteral("UTF-16 のバイト順マーク（FF FE か FE FF）があります");
        QTest::newRow("UTF-16BE with its byte order mark")
            << "\xFE\xFF" + utf16(blankFile(), true) << Kind::NotShiftJis << 1 << 1
            << QStringLiteral("UTF-16 のバイト順マーク（FF FE か FE FF）があります");
        QTest::newRow("UTF-16LE without a byte order mark")
            << utf16(blankFile(), false) << Kind::NotShiftJis << 1 << 1
            << QStringLiteral("NUL バイト（00）があります");
        QTest::newRow("UTF-16BE without a byte order mark")
            << utf16(blankFile(), true) << Kind::NotShiftJis << 1 << 1
            << QStringLiteral("UTF-16 などで保存された");
        QTest::newRow("UTF-16 byte order mark after a blank")
            << " \xFF\xFE" + utf16(blankFile(), false) << Kind::NotShiftJis << 1 << 1
            << QStringLiteral("UTF-16 のバイト順マーク");
        QTest::newRow("UTF-16 byte order mark before a name")
            << blankFileWithLine(20, "\xFE\xFF\"a\",1") << Kind::NotShiftJis << 20 << 20
            << QStringLiteral("UTF-16 のバイト順マーク");
        QTest::newRow("UTF-8 byte order mark before a name, as in two files joined")
            << blankFileWithLine(20, "\xEF\xBB\xBF\"a\",1") << Kind::NotShiftJis << 20 << 20
            << QStringLiteral("UTF-8 のバイト順マーク（EF BB BF）がファイルの先頭以外にあります");
        QTest::newRow("two UTF-8 byte order marks")
            << "\xEF\xBB\xBF\xEF\xBB\xBF" + blankFile() << Kind::NotShiftJis << 1 << 1
            << QStringLiteral("UTF-8 のバイト順マーク");
        QTest::newRow("NUL byte in a name")
            << blankFileWithLine(700, QByteArray("\"a\0b\",1", 7)) << Kind::NotShiftJis << 700
            << 700 << QStringLiteral("NUL バイト");
        QTest::newRow("NUL byte in the last count")
            << blankFileWithLine(1312, QByteArray("\"a\",1\0", 6)) << Kind::NotShiftJis << 1312
            << 1312 << QStringLiteral("NUL バイト");
        QTest::newRow("NUL byte after the line end of a quoted name")
            << blankFileWithLine(7, QByteArray("\"a\r\nb\0\",1", 9)) << Kind::NotShiftJis << 8 << 7
            << QStringLiteral("NUL バイト");
        QTest::newRow("NUL byte where a quote closes")
            << blankFileWithLine(7, QByteArray("\"ab\"\0,1", 7)) << Kind::NotShiftJis << 7 << 7
            << QStringLiteral("NUL バイト");
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 7919 + i / 256) % 256);
        QTest::newRow("binary garbage")
            << binary << Kind::NotShiftJis << 1 << 1 << QStringLiteral("NUL バイト");
        // 16 each of line feeds, carriage returns, commas and quotes: unquoted names and counts
        // up to the first quote, which stands in a count.
        QTest::newRow("binary garbage without NUL bytes")
            << QByteArray(binary).replace('\0', '\1') << Kind::QuoteInCount << 3 << 2
            << QStringLiteral("獲得数の欄に引用符");

        // Larger than any prize file.
        QTest::newRow("one byte over the size limit")
            << blankFile() + QByteArray(PrizeFileFormat::MaxFileBytes + 1 - blankFile().size(), ' ')
            << Kind::TooLarge << 0 << 0
            << QStringLiteral(
                   "ファイルが大きすぎます（85,992,417 バイト。85,992,416 バイトまでです）");
    }

    void loadError_namesLineAndLeavesEverything()
    {
        QFETCH(QByteArray, text);
        QFETCH(PrizeFileError::Kind, kind);
        QFETCH(int, line);
        QFETCH(int, record);
        QFETCH(QString, gist);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(path, text));
        // The table starts full, so the check at the end shows a refused load leaves it as it was.
        PrizeTable table = goldenTable();

        const auto error = PrizeFile::load(path, table);
        QVERIFY(error);
        const QString message = error->message();
        QVERIFY2(error->kind() == kind, qPrintable(message));
        QCOMPARE(error->line(), line);
        QCOMPARE(error->record(), record);
        const QString where = line == 0
            ? path + QStringLiteral(": ")
            : path + QStringLiteral(" の %1 行目（記録 %2）: ").arg(line).arg(record);
        QVERIFY2(message.startsWith(where), qPrintable(message));
        QVERIFY2(message.contains(gist), qPrintable(message));
        QCOMPARE(table, goldenTable());
        // The file on disk must still hold the text the test wrote.
        QCOMPARE(readBytes(path), text);
    }

    void loadError_recordIsTheOneBeingRead()
    {
        PrizeTable table;
        // Record 42's count of 300 is out of range.
        const auto error = PrizeFileFormat::decode(blankFileWithLine(42, "\"a\",300"), table,
                                                   QStringLiteral("Data.ini"));
        QVERIFY(error);
        QCOMPARE(error->record(), 42);
        // The full message is compared, with the name passed to decode standing where a path would
        // be.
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

        // Loading a path that does not exist is an error of its own kind, and it must not create
        // the file.
        const auto error = PrizeFile::load(path, table);
        QVERIFY(error);
        QCOMPARE(error->kind(), PrizeFileError::Kind::Missing);
        QVERIFY2(error->message().startsWith(path + ": "), qPrintable(error->message()));
        QVERIFY2(error->message().contains(QStringLiteral("見つかりません")),
                 qPrintable(error->message()));
        QCOMPARE(table, goldenTable());
        QVERIFY(!QFile::exists(path));
    }

    void unreadableFile_isAnError()
    {
        // Nothing can be opened below a regular file, even by root.
        QTemporaryDir folder;
        // A regular file where a folder is expected makes the path below it impossible to open,
        // which is an error other than Missing.
        const QString notAFolder = folder.filePath(QStringLiteral("folder"));
        QVERIFY(writeBytes(notAFolder, "not a folder"));
        const QString path = notAFolder + QStringLiteral("/Data.ini");
        PrizeTable table = goldenTable();

        const auto error = PrizeFile::load(path, table);
        QVERIFY(error);
        QCOMPARE(error->kind(), PrizeFileError::Kind::Unreadable);
        QVERIFY2(error->message().startsWith(path + QStringLiteral(": ファイルを読み込めません")),
                 qPrintable(error->message()));
        QCOMPARE(table, goldenTable());
    }

    // Data.ini is something other than a file of prize records: it is refused at once, without
    // waiting for a writer or reading without end, and left as it is.
    void notAPrizeFile_isRefusedAtOnce_data()
    {
        QTest::addColumn<Thing>("thing");
        QTest::addColumn<PrizeFileError::Kind>("kind");
        QTest::addColumn<QString>("gist");

        using Kind = PrizeFileError::Kind;
        QTest::newRow("FIFO") << Thing::Fifo << Kind::NotAFile
                              << QStringLiteral("通常のファイルではなく名前付きパイプ（FIFO）です");
        QTest::newRow("link to /dev/zero")
            << Thing::DeviceLink << Kind::NotAFile
            << QStringLiteral(
                   "/dev/zero を指すシンボリックリンクで、通常のファイルではなくデバイスです");
        QTest::newRow("folder") << Thing::Folder << Kind::NotAFile
                                << QStringLiteral("通常のファイルではなくフォルダーです");
        QTest::newRow("link to a folder")
            << Thing::FolderLink << Kind::NotAFile << QStringLiteral("ではなくフォルダーです");
        QTest::newRow("socket") << Thing::Socket << Kind::NotAFile
                                << QStringLiteral("通常のファイルではなくソケットです");
        QTest::newRow("symbolic link loop")
            << Thing::LinkLoop << Kind::NotAFile << QStringLiteral("シンボリックリンクが循環して");
        QTest::newRow("sparse file of 1 GiB")
            << Thing::SparseFile << Kind::TooLarge
            << QStringLiteral(
                   "ファイルが大きすぎます（1,073,741,824 バイト。85,992,416 バイトまでです）");
    }

    void notAPrizeFile_isRefusedAtOnce()
    {
        QFETCH(Thing, thing);
        QFETCH(PrizeFileError::Kind, kind);
        QFETCH(QString, gist);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        const QByteArray name = QFile::encodeName(path);
        // Stays -1 unless the socket case opens one, so only that case closes a descriptor after
        // the load.
        int socketDescriptor = -1;
        switch (thing) {
        case Thing::Fifo:
            // A FIFO with owner read and write only.
            QCOMPARE(mkfifo(name.constData(), 0600), 0);
            break;
        case Thing::DeviceLink:
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
            break;
        case Thing::Folder:
            QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Data.ini")));
            break;
        case Thing::FolderLink:
            QVERIFY(QFile::link(folder.path(), path));
            break;
        case Thing::Socket: {
            socketDescriptor = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            // The path must fit in sun_path with room for the terminating NUL.
            QVERIFY(size_t(name.size()) < sizeof address.sun_path);
            qstrcpy(address.sun_path, name.constData());
            // Binding creates the socket file at the Data.ini path.
            QCOMPARE(bind(socketDescriptor, reinterpret_cast<sockaddr *>(&address), sizeof address),
                     0);
            break;
        }
        case Thing::LinkLoop:
            // Two links that point at each other, so resolving either one never reaches a file.
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("other.ini")), path));
            QVERIFY(QFile::link(path, folder.filePath(QStringLiteral("other.ini"))));
            break;
        case Thing::SparseFile: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // resize extends the empty file to 1 GiB without writing data.
            QVERIFY(file.resize(qint64(1) << 30));
            break;
        }
        }
        PrizeTable table = goldenTable();

        const auto error = PrizeFile::load(path, table);
        // The socket stays bound until the load has returned, so the entry exists while it is
        // checked.
        if (socketDescriptor >= 0)
            close(socketDescriptor);
        QVERIFY(error);
        QVERIFY2(error->kind() == kind, qPrintable(error->message()));
        QVERIFY2(error->message().startsWith(path + QStringLiteral(": ")),
                 qPrintable(error->message()));
        QVERIFY2(error->message().contains(gist), qPrintable(error->message()));
        QCOMPARE(table, goldenTable());
        if (thing == Thing::SparseFile)
            QCOMPARE(QFileInfo(path).size(), qint64(1) << 30);
    }

    void linkToAPrizeFile_loads()
    {
        QTemporaryDir folder;
        const QString target = folder.filePath(QStringLiteral("prizes.ini"));
        QVERIFY(writeBytes(target, fixture(QStringLiteral("golden.ini"))));
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        // Unlike a link to a device or folder, a link to a regular prize file loads like the file
        // itself.
        QVERIFY(QFile::link(target, path));

        PrizeTable table;
        QVERIFY(!PrizeFile::load(path, table));
        QCOMPARE(table, goldenTable());
    }

    // The limit is the room for a name of RoomPerName bytes in every record: the largest file the
    // writer writes with such names loads, one byte more is refused by its size. Names may be
    // longer where others are shorter. Each file is made in the test, not held in a row.
    void fileSizeLimit_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<bool>("loads");

        const qsizetype limit = PrizeFileFormat::MaxFileBytes;
        // Pinned so a change to the limit shows here: 85,992,416 is 1312 records of 65,543 bytes
        // each.
        QCOMPARE(limit, qsizetype(85992416));
        QTest::newRow("every name as long as its room, at the limit")
            << QStringLiteral("longest") << limit << true;
        QTest::newRow("one name as long as the file has room for")
            << QStringLiteral("one name") << limit << true;
        QTest::newRow("blank records and text after them, at the limit")
            << QStringLiteral("text after") << limit << true;
        QTest::newRow("blank records and text after them, a byte over the limit")
            << QStringLiteral("text after") << limit + 1 << false;
    }

    void fileSizeLimit()
    {
        QFETCH(QString, content);
        QFETCH(qsizetype, size);
        QFETCH(bool, loads);

        QByteArray text;
        if (content == QLatin1String("longest")) {
            // A record is its name plus 8 bytes: two quotes, a comma, the count 255 and CR LF, so
            // the name's room here is 65,535 bytes.
            const QByteArray record
                = "\"" + QByteArray(PrizeFileFormat::RoomPerName, 'x') + "\",255\r\n";
            QCOMPARE(record.size(), PrizeFileFormat::LongestRecordBytes);
            // Every record at its longest gives a text of exactly the limit.
            text = record.repeated(Records);
        } else if (content == QLatin1String("one name")) {
            // rest is the 1311 blank records after the first one.
            const QByteArray rest = blankFile().mid(6);
            // The first name takes what is left of the size once the other records and this
            // record's 6 bytes of quotes, comma, count and CR LF are counted: 85,992,416 − 7,872 =
            // 85,984,544 bytes, far beyond one record's room.
            text = "\"" + QByteArray(size - rest.size() - 6, 'x') + "\",0\r\n" + rest;
        } else {
            // The blank records are padded with dots after the last record to reach the size.
            text = blankFile() + QByteArray(size - blankFile().size(), '.');
        }
        QCOMPARE(text.size(), size);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(path, text));
        PrizeTable table;
        const auto error = PrizeFile::load(path, table);
        // A load succeeds exactly when the row says it should; the message is shown when it does
        // not.
        QVERIFY2(!error == loads, error ? qPrintable(error->message()) : "loaded");
        if (error) {
            // A file over the limit must be refused for its size, not for anything in its text.
            QCOMPARE(error->kind(), PrizeFileError::Kind::TooLarge);
            return;
        }
        // Text after the records is not written back, so only the other two texts are compared
        // after encoding.
        if (content != QLatin1String("text after"))
            QCOMPARE(PrizeFileFormat::encode(table), text);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(PrizeFileTest)
#include "tst_prizefile.moc"
