/*
 * Tests the text form of the gain log: a header line, then one line for each entry with a UTC time
 * in milliseconds, a kind word, the design, the counts before and after, and the name
 * percent-encoded. GainLogText::line writes entries and refuses values the text cannot hold, and
 * readGainLog reads them back strictly. A reading reports the first damage with its kind and line
 * number, and wholeSize gives the bytes up to the last whole line, which the file writer uses to
 * cut a torn end.
 */
#include "gains/gainlogtext.h"

#include <QtTest>

using namespace tessaron;

namespace {

GainEntry entryAt(const char *when, GainEntry::Kind kind, int design, QByteArray name, int before,
                  int after)
{
    GainEntry entry;
    // ISODateWithMs keeps a time given with an offset in that offset, so the round trip below can
    // show that it comes back in UTC.
    entry.when = QDateTime::fromString(QString::fromLatin1(when), Qt::ISODateWithMs);
    entry.kind = kind;
    entry.design = design;
    entry.name = std::move(name);
    entry.countBefore = before;
    entry.countAfter = after;
    return entry;
}

const QByteArray Header = "tessaron-gains 1\n";
// The space in the name is written as %20.
const QByteArray Ruby = "2026-12-13T01:15:00.250Z added 4 0 1 Ruby%20sword\n";
const QByteArray RubyCounted = "2026-12-13T01:15:02.000Z counted 4 1 3 Ruby%20sword\n";

} // namespace

class GainLogTextTest : public QObject
{
    Q_OBJECT

private slots:
    void line_isTheDocumentedText()
    {
        const GainEntry entry
            = entryAt("2026-12-13T01:15:00.250Z", GainEntry::Kind::Added, 4, "Ruby sword", 0, 1);
        QCOMPARE(GainLogText::header(), Header);
        QCOMPARE(GainLogText::line(entry), std::optional<QByteArray>(Ruby));
    }

    // Every kind, every byte of a name, the ends of every range, a time given in another zone.
    void everyEntry_readsBackAsWritten()
    {
        // A name holding all 256 byte values, to show that every byte survives being written and
        // read.
        QByteArray everyByte;
        for (int byte = 0; byte < 256; ++byte)
            everyByte += char(byte);
        // The entries cover design 0 and 31, counts 0 and 255, the first and last years, an empty
        // name and one with a space, a newline and a percent sign. The third entry's time at
        // +09:00 equals 01:15:00.002 UTC, so times never go back, and an equal time follows it.
        QList<GainEntry> entries {
            entryAt("0001-01-01T00:00:00.000Z", GainEntry::Kind::Added, 0, "\x82\xa0", 0, 1),
            entryAt("2026-12-13T01:15:00.001Z", GainEntry::Kind::Counted, 31, everyByte, 255, 0),
            entryAt("2026-12-13T10:15:00.002+09:00", GainEntry::Kind::Removed, 7, "a b\nc%", 9, 0),
            entryAt("2026-12-13T01:15:00.002Z", GainEntry::Kind::Renamed, 7, "", 3, 3),
            entryAt("2026-12-13T01:15:01.000Z", GainEntry::Kind::Restored, 1, "x", 4, 2),
            entryAt("9999-12-31T23:59:59.999Z", GainEntry::Kind::Merged, 2, "y", 0, 255),
        };
        QByteArray text = GainLogText::header();
        for (const GainEntry &entry : entries)
            text += GainLogText::line(entry).value();
        const GainLogReading reading = readGainLog(text);
        QVERIFY(!reading.damage);
        QCOMPARE(reading.entries, entries);
        QCOMPARE(reading.wholeSize, text.size());
        // The entry still compares equal to the one given with an offset, but it is read back in
        // UTC.
        QCOMPARE(reading.entries.at(2).when.timeSpec(), Qt::UTC);
    }

    void line_refusesWhatTheTextCannotHold_data()
    {
        QTest::addColumn<GainEntry>("entry");
        const auto entry = [](int design, int before, int after) {
            return entryAt("2026-12-13T01:15:00.000Z", GainEntry::Kind::Counted, design, "x",
                           before, after);
        };
        // Designs run 0 to 31, counts 0 to 255, and the time must be valid with a four-digit year.
        // Anything outside gives no line.
        QTest::newRow("design -1") << entry(-1, 0, 1);
        QTest::newRow("design 32") << entry(32, 0, 1);
        QTest::newRow("count before 256") << entry(0, 256, 1);
        QTest::newRow("count after -1") << entry(0, 1, -1);
        GainEntry noTime = entry(0, 0, 1);
        noTime.when = QDateTime();
        QTest::newRow("no time") << noTime;
        GainEntry farOff = entry(0, 0, 1);
        farOff.when = QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC);
        QTest::newRow("year 10000") << farOff;
    }

    void line_refusesWhatTheTextCannotHold()
    {
        QFETCH(GainEntry, entry);
        // Such an entry gives nullopt; it is not clipped or wrapped to fit.
        QCOMPARE(GainLogText::line(entry), std::nullopt);
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("text");
        // -1: no damage.
        QTest::addColumn<int>("damage");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("wholeSize");

        const int none = -1;
        const auto kind = [](GainLogDamage::Kind damage) { return int(damage); };
        const int whole = int((Header + Ruby + RubyCounted).size());
        QTest::newRow("header alone") << Header << none << 0 << 0 << int(Header.size());
        QTest::newRow("two entries") << Header + Ruby + RubyCounted << none << 0 << 2 << whole;
        // A last piece without a newline, or of zero bytes, is a torn end, not damage. wholeSize
        // stops at the last newline.
        QTest::newRow("torn end") << Header + Ruby + RubyCounted + "2026-12-13T01:1" << none << 0
                                  << 2 << whole;
        QTest::newRow("torn end of zeros")
            << Header + Ruby + RubyCounted + QByteArray(4096, '\0') << none << 0 << 2 << whole;
        QTest::newRow("torn header only")
            << QByteArray("tessaron-gai") << kind(GainLogDamage::Kind::NoHeader) << 1 << 0 << 0;
        QTest::newRow("empty file")
            << QByteArray() << kind(GainLogDamage::Kind::NoHeader) << 1 << 0 << 0;
        QTest::newRow("another format") << QByteArray("tessaron-board 1\n")
                                        << kind(GainLogDamage::Kind::NoHeader) << 1 << 0 << 0;
        QTest::newRow("another version") << QByteArray("tessaron-gains 2\n") + Ruby
                                         << kind(GainLogDamage::Kind::OtherVersion) << 1 << 0 << 0;
        QTest::newRow("version 01") << QByteArray("tessaron-gains 01\n")
                                    << kind(GainLogDamage::Kind::NoHeader) << 1 << 0 << 0;
        QTest::newRow("CR LF header") << QByteArray("tessaron-gains 1\r\n")
                                      << kind(GainLogDamage::Kind::NoHeader) << 1 << 0 << 0;
        const int broken = kind(GainLogDamage::Kind::BrokenLine);
        QTest::newRow("torn line before a whole one")
            << Header + "2026-12-13T01:1\n" + RubyCounted << broken << 2 << 0 << 0;
        QTest::newRow("blank line") << Header + Ruby + "\n" + RubyCounted << broken << 3 << 0 << 0;
        QTest::newRow("CR LF line")
            << Header + QByteArray(Ruby).replace("\n", "\r\n") << broken << 2 << 0 << 0;
        QTest::newRow("unknown kind")
            << Header + QByteArray(Ruby).replace("added", "found") << broken << 2 << 0 << 0;
        QTest::newRow("two spaces")
            << Header + QByteArray(Ruby).replace(" 4 ", " 4  ") << broken << 2 << 0 << 0;
        QTest::newRow("a seventh field")
            << Header + QByteArray(Ruby).replace("sword", "sword x") << broken << 2 << 0 << 0;
        QTest::newRow("a field missing")
            << Header + QByteArray(Ruby).replace(" 0 1 ", " 1 ") << broken << 2 << 0 << 0;
        // Counts may have no leading zero or sign; the time needs milliseconds and Z and must be a
        // real date and hour.
        QTest::newRow("count 07") << Header + QByteArray(Ruby).replace(" 0 1 ", " 0 01 ") << broken
                                  << 2 << 0 << 0;
        QTest::newRow("count +1") << Header + QByteArray(Ruby).replace(" 0 1 ", " 0 +1 ") << broken
                                  << 2 << 0 << 0;
        QTest::newRow("time without milliseconds")
            << Header + QByteArray(Ruby).replace(".250Z", "Z") << broken << 2 << 0 << 0;
        QTest::newRow("time in another zone")
            << Header + QByteArray(Ruby).replace(".250Z", ".250+09") << broken << 2 << 0 << 0;
        QTest::newRow("February 30th")
            << Header + QByteArray(Ruby).replace("12-13", "02-30") << broken << 2 << 0 << 0;
        QTest::newRow("hour 24") << Header + QByteArray(Ruby).replace("T01:", "T24:") << broken << 2
                                 << 0 << 0;
        // Names must percent-encode the bytes that need it, in uppercase hex, and must leave all
        // other bytes as they are. Refusing %52 for R gives each name only one spelling.
        QTest::newRow("name with a raw byte")
            << Header + QByteArray(Ruby).replace("%20", "\x82\xa0") << broken << 2 << 0 << 0;
        QTest::newRow("name with a lone percent")
            << Header + QByteArray(Ruby).replace("%20", "%2") << broken << 2 << 0 << 0;
        QTest::newRow("name with lowercase hex")
            << Header + QByteArray(Ruby).replace("Ruby%20sword", "%82%a0") << broken << 2 << 0 << 0;
        QTest::newRow("name spelled another way")
            << Header + QByteArray(Ruby).replace("Ruby", "%52uby") << broken << 2 << 0 << 0;
        const int outOfRange = kind(GainLogDamage::Kind::OutOfRange);
        // A value of up to three digits that is too large is OutOfRange, while a four-digit count
        // is not read as a count at all and gives BrokenLine.
        QTest::newRow("design 32") << Header + Ruby + QByteArray(RubyCounted).replace(" 4 ", " 32 ")
                                   << outOfRange << 3 << 0 << 0;
        QTest::newRow("count 256")
            << Header + Ruby + QByteArray(RubyCounted).replace(" 3 ", " 256 ") << outOfRange << 3
            << 0 << 0;
        QTest::newRow("count 1000")
            << Header + Ruby + QByteArray(RubyCounted).replace(" 3 ", " 1000 ") << broken << 3 << 0
            << 0;
        const int back = kind(GainLogDamage::Kind::TimeGoesBack);
        QTest::newRow("a second back is forgiven")
            << Header + RubyCounted + QByteArray(Ruby).replace("00.250", "01.000") << none << 0 << 2
            << whole;
        QTest::newRow("more than a second back")
            << Header + RubyCounted + QByteArray(Ruby).replace("00.250", "00.999") << back << 3 << 0
            << 0;
        QTest::newRow("a day back")
            << Header + Ruby + RubyCounted + QByteArray(Ruby).replace("12-13", "12-12") << back << 4
            << 0 << 0;
    }

    void reading()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, damage);
        QFETCH(int, line);
        QFETCH(int, entries);
        QFETCH(int, wholeSize);
        const GainLogReading reading = readGainLog(text);
        // With damage at -1 the reading must have none; otherwise both its kind and its line must
        // match.
        if (damage < 0) {
            QVERIFY2(!reading.damage, qPrintable(reading.damage->text()));
        } else {
            QVERIFY(reading.damage);
            QCOMPARE(int(reading.damage->kind), damage);
            QCOMPARE(reading.damage->line, line);
        }
        QCOMPARE(reading.entries.size(), entries);
        QCOMPARE(reading.wholeSize, wholeSize);
    }

    void damage_saysWhereAndWhat()
    {
        const GainLogReading reading = readGainLog(Header + Ruby + "\n");
        QCOMPARE(reading.damage->text(), QStringLiteral("3 行目: 記録として読めません"));
    }
};

QTEST_GUILESS_MAIN(GainLogTextTest)
#include "tst_gainlogtext.moc"
