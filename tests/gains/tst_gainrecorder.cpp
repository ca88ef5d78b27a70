/*
 * Checks that each change to the prize records reaches the gain log as entries, in order,
 * including undo, redo and whole-table replacements. Each data row pairs a function of steps on
 * the records with the entries it should produce. The test resets the records to startingTable,
 * puts a GainRecorder between them and a GainLog, runs the steps, and reads every entry back from
 * the log's added signals. Each entry must carry the time the recorder's clock function returns,
 * and its line, less the time, must match the row.
 */
#include "app/gainrecorder.h"
#include "format/prizetable.h"
#include "gains/gainlog.h"
#include "gains/gainlogtext.h"
#include "history/historytexts.h"
#include "records/prizerecords.h"

#include "manualclock.h"

#include <QUndoStack>
#include <QtTest>

#include <functional>

using namespace tessaron;

using Steps = std::function<void(PrizeRecords &)>;
// Lets a std::function be a QTest data column and be taken out by QFETCH.
Q_DECLARE_METATYPE(Steps)

namespace {

// Design 12 (the log's 4) holds Ruby 3 and Pearl 1; design 39 (31) holds nothing.
PrizeTable startingTable()
{
    PrizeTable table;
    table.setSlot(12, 0, "Ruby", 3);
    table.setSlot(12, 1, "Pearl", 1);
    return table;
}

// Ruby counted 7, Pearl gone, Opal 2 in design 39.
PrizeTable otherTable()
{
    PrizeTable table;
    table.setSlot(12, 0, "Ruby", 7);
    table.setSlot(39, 0, "Opal", 2);
    return table;
}

// An entry as the log's line shows it, without the time: "counted 4 3 5 Ruby".
QString shown(const GainEntry &entry)
{
    // Keeps what follows the first space, which ends the time, and drops the line's final byte.
    const QByteArray line = GainLogText::line(entry).value();
    return QString::fromLatin1(line.sliced(line.indexOf(' ') + 1).chopped(1));
}

} // namespace

class GainRecorderTest : public QObject
{
    Q_OBJECT

private slots:
    void changes_becomeEntries_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QStringList>("entries");
        // Slot 0 of design 12 holds Ruby 3; slot 2 is empty in startingTable, so an add there logs
        // counts 0 then 1.
        const PrizePlace ruby {12, 0};
        const PrizePlace third {12, 2};

        QTest::newRow("add") << Steps([=](PrizeRecords &r) { r.add(third, "Gem"); })
                             << QStringList {"added 4 0 1 Gem"};
        // Bytes outside plain text, and the backslash, appear in the line as % and two upper-case
        // hex digits.
        QTest::newRow("add of code page bytes")
            << Steps([=](PrizeRecords &r) { r.add(third, "\x82\xa0\x5c"); })
            << QStringList {"added 4 0 1 %82%A0%5C"};
        QTest::newRow("add, undone, redone") << Steps([=](PrizeRecords &r) {
            r.add(third, "Gem");
            r.undoStack().undo();
            r.undoStack().redo();
        }) << QStringList {"added 4 0 1 Gem", "removed 4 1 0 Gem", "added 4 0 1 Gem"};
        QTest::newRow("count") << Steps([=](PrizeRecords &r) { r.setCount(ruby, 5); })
                               << QStringList {"counted 4 3 5 Ruby"};
        // Both counts are logged, but one undo takes Ruby from 5 straight back to 3, so the two
        // counts make a single undo step.
        QTest::newRow("counts of one step, undone") << Steps([=](PrizeRecords &r) {
            r.setCount(ruby, 4);
            r.setCount(ruby, 5);
            r.undoStack().undo();
        }) << QStringList {"counted 4 3 4 Ruby", "counted 4 4 5 Ruby", "counted 4 5 3 Ruby"};
        QTest::newRow("remove, undone") << Steps([=](PrizeRecords &r) {
            r.remove(ruby);
            r.undoStack().undo();
        }) << QStringList {"removed 4 3 0 Ruby", "added 4 0 3 Ruby"};
        // After Ruby goes, Pearl moves down into slot 0, so the second remove there takes Pearl,
        // with counts 1 to 0.
        QTest::newRow("remove twice at one place") << Steps([=](PrizeRecords &r) {
            r.remove(ruby);
            r.remove(ruby);
        }) << QStringList {"removed 4 3 0 Ruby", "removed 4 1 0 Pearl"};
        // A rename keeps both counts at 3, and the space in the name is written as %20.
        QTest::newRow("rename, undone") << Steps([=](PrizeRecords &r) {
            r.rename(ruby, "Ruby sword");
            r.undoStack().undo();
        }) << QStringList {"renamed 4 3 3 Ruby%20sword", "renamed 4 3 3 Ruby"};
        // A replacement logs one entry per differing record: Ruby 3 to 7, Pearl 1 to 0, and Opal 0
        // to 2 in design 39, which the log shows as 31.
        QTest::newRow("restore") << Steps([=](PrizeRecords &r) {
            r.replace(otherTable(), restoredNote());
        }) << QStringList {"restored 4 3 7 Ruby", "restored 4 1 0 Pearl", "restored 31 0 2 Opal"};
        QTest::newRow("restore undone") << Steps([=](PrizeRecords &r) {
            r.replace(otherTable(), restoredNote());
            r.undoStack().undo();
        }) << QStringList {"restored 4 3 7 Ruby", "restored 4 1 0 Pearl", "restored 31 0 2 Opal",
                           "restored 4 7 3 Ruby", "restored 4 0 1 Pearl", "restored 31 2 0 Opal"};
        // The note given to replace decides the entries' word: restored here as for restoredNote,
        // merged for mergedNote and copyBroughtInNote.
        QTest::newRow("chosen differences brought in")
            << Steps([=](PrizeRecords &r) { r.replace(otherTable(), broughtInNote(0)); })
            << QStringList {"restored 4 3 7 Ruby", "restored 4 1 0 Pearl", "restored 31 0 2 Opal"};
        QTest::newRow("brought in, some not fitting")
            << Steps([=](PrizeRecords &r) { r.replace(otherTable(), broughtInNote(12)); })
            << QStringList {"restored 4 3 7 Ruby", "restored 4 1 0 Pearl", "restored 31 0 2 Opal"};
        QTest::newRow("another program's changes merged")
            << Steps([=](PrizeRecords &r) { r.replace(otherTable(), mergedNote(1, 1, 1)); })
            << QStringList {"merged 4 3 7 Ruby", "merged 4 1 0 Pearl", "merged 31 0 2 Opal"};
        QTest::newRow("conflict copy brought in") << Steps([=](PrizeRecords &r) {
            r.replace(otherTable(),
                      copyBroughtInNote(DifferenceCount(startingTable(), otherTable()), 0, 0));
        }) << QStringList {"merged 4 3 7 Ruby", "merged 4 1 0 Pearl", "merged 31 0 2 Opal"};
        // A reset logs nothing, so only the count from 7 to 8 appears.
        QTest::newRow("a table as read is no change") << Steps([=](PrizeRecords &r) {
            r.reset(otherTable());
            r.setCount(ruby, 8);
        }) << QStringList {"counted 4 7 8 Ruby"};
    }

    void changes_becomeEntries()
    {
        QFETCH(Steps, steps);
        QFETCH(QStringList, entries);
        QTemporaryDir dir;
        ManualClock clock;
        GainLog log(dir.filePath(QStringLiteral("gains")), clock);
        QUndoStack undoStack;
        PrizeRecords records(undoStack);
        // Reset before the recorder exists, so the starting table is not logged.
        records.reset(startingTable());
        const QDateTime time(QDate(2026, 12, 13), QTime(1, 2, 3, 456), Qt::UTC);
        GainRecorder recorder(records, log, [&] { return time; });
        QSignalSpy added(&log, &GainLog::added);
        steps(records);
        QStringList made;
        // Each added signal carries a list of entries as its first argument; they are flattened in
        // the order they came.
        for (const QList<QVariant> &signal : added) {
            for (const GainEntry &entry : signal.at(0).value<QList<GainEntry>>()) {
                made << shown(entry);
                QCOMPARE(entry.when, time);
            }
        }
        QCOMPARE(made, entries);
    }
};

QTEST_GUILESS_MAIN(GainRecorderTest)
#include "tst_gainrecorder.moc"
