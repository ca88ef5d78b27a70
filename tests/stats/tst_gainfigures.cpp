// The figures of 統計 from lists of log entries, without a window: what each day or week won, what
// each design won, a run's gains, and the ranges the window offers.
#include "stats/gainfigures.h"
#include "stats/gainrange.h"
#include "stats/statstexts.h"

#include <QTest>

#include <numeric>

using namespace tessaron;

// Declared so these types can be columns of QTest data tables and be read back with QFETCH.
Q_DECLARE_METATYPE(GainEntry)
Q_DECLARE_METATYPE(GainPeriod)
Q_DECLARE_METATYPE(RangeChoice)

namespace {

using Kind = GainEntry::Kind;

// when: a UTC time, "2026-12-13T03:00:00"
GainEntry entry(const char *when, Kind kind, int design, int before, int after)
{
    GainEntry made;
    made.when = QDateTime::fromString(QString::fromLatin1(when), Qt::ISODate);
    // The ISO text has no zone, so it is parsed as local time. Setting UTC afterwards reads the
    // same clock time as UTC, so the tests do not depend on the machine's zone.
    made.when.setTimeSpec(Qt::UTC);
    made.kind = kind;
    made.design = design;
    made.name = "\x8c\x69\x95\x69"; // 景品
    // In every row below, countAfter minus countBefore is what the entry is expected to win (or
    // take back, when negative).
    made.countBefore = before;
    made.countAfter = after;
    return made;
}

GainEntry added(const char *when, int design = 0)
{
    // An add always goes from 0 to 1, winning 1; the design defaults to 0.
    return entry(when, Kind::Added, design, 0, 1);
}

QDate day(const char *iso)
{
    // An unparsable string gives an invalid QDate.
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

QList<int> wonOf(const QList<PeriodGains> &figures)
{
    // The bars' won values in order, for comparison with a row's list.
    QList<int> won;
    for (const PeriodGains &figure : figures)
        won << figure.won;
    return won;
}

} // namespace

// Each *_data function fills the table that the test of the same name runs once per row.
class GainFiguresTest : public QObject
{
    Q_OBJECT

private slots:
    void perPeriod_countsWhatEachDayOrWeekWon_data();
    void perPeriod_countsWhatEachDayOrWeekWon();
    void perPeriod_startsEachBarOnItsDayOrMonday();
    void perDesign_countsEachDesignWithinTheRange_data();
    void perDesign_countsEachDesignWithinTheRange();
    void since_countsTheRunsOwnEntries();
    void daysHeld_spansTheEntriesThatWonOrTookBack_data();
    void daysHeld_spansTheEntriesThatWonOrTookBack();
    void rangeOf_endsToday_data();
    void rangeOf_endsToday();
    void texts_nameDaysAndWeeks_data();
    void texts_nameDaysAndWeeks();
};

void GainFiguresTest::perPeriod_countsWhatEachDayOrWeekWon_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QList<GainEntry>>("entries");
    QTest::addColumn<GainPeriod>("period");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QList<int>>("won");

    // Tokyo is nine hours ahead of UTC with no summer time, so its local midnight is 15:00 UTC the
    // day before.
    const QByteArray tokyo = "Asia/Tokyo";
    const QDate d12 = day("2026-12-12");
    const QDate d14 = day("2026-12-14");
    // Days 12/12 to 12/14 in Tokyo; 03:00 UTC is noon there.
    QTest::newRow("an add wins 1") << tokyo << QList<GainEntry> {added("2026-12-13T03:00:00")}
                                   << GainPeriod::Day << d12 << d14 << QList<int> {0, 1, 0};
    // Counted from 2 to 5 wins the difference, 3, on the middle day.
    QTest::newRow("a raise by 3 wins 3")
        << tokyo << QList<GainEntry> {entry("2026-12-13T03:00:00", Kind::Counted, 4, 2, 5)}
        << GainPeriod::Day << d12 << d14 << QList<int> {0, 3, 0};
    // Lowering 5 to 3 takes back 2, so a bar can fall below 0.
    QTest::newRow("a lowered count takes back, below 0")
        << tokyo << QList<GainEntry> {entry("2026-12-13T03:00:00", Kind::Counted, 4, 5, 3)}
        << GainPeriod::Day << d12 << d14 << QList<int> {0, -2, 0};
    // Counting up 0 to 6 and then removing at 6 on the same day nets 6 - 6 = 0.
    QTest::newRow("a removal takes back its whole count")
        << tokyo
        << QList<GainEntry> {entry("2026-12-13T03:00:00", Kind::Counted, 4, 0, 6),
                             entry("2026-12-13T04:00:00", Kind::Removed, 4, 6, 0)}
        << GainPeriod::Day << d12 << d14 << QList<int> {0, 0, 0};
    // The add wins 1 on the first day; renaming at a count of 1 leaves the middle day at 0.
    QTest::newRow("a rename wins nothing")
        << tokyo
        << QList<GainEntry> {added("2026-12-12T03:00:00"),
                             entry("2026-12-13T03:00:00", Kind::Renamed, 0, 1, 1)}
        << GainPeriod::Day << d12 << d14 << QList<int> {1, 0, 0};
    // +3, -3 and +3 within one day add up to 3.
    QTest::newRow("an undo the same day nets nothing")
        << tokyo
        << QList<GainEntry> {entry("2026-12-13T03:00:00", Kind::Counted, 4, 2, 5),
                             entry("2026-12-13T03:00:01", Kind::Counted, 4, 5, 2),
                             entry("2026-12-13T03:00:02", Kind::Counted, 4, 2, 5)}
        << GainPeriod::Day << d12 << d14 << QList<int> {0, 3, 0};
    // +3 on the first day and -3 on the next stay in their own days.
    QTest::newRow("an undo the next day is that day's")
        << tokyo
        << QList<GainEntry> {entry("2026-12-12T03:00:00", Kind::Counted, 4, 2, 5),
                             entry("2026-12-13T03:00:00", Kind::Counted, 4, 5, 2)}
        << GainPeriod::Day << d12 << d14 << QList<int> {3, -3, 0};
    // Restored from 1 to 4 adds 3 on the first day; Merged from 4 to 0 takes back 4 on the last
    // day.
    QTest::newRow("a restore and a merge count their changes")
        << tokyo
        << QList<GainEntry> {entry("2026-12-12T03:00:00", Kind::Restored, 4, 1, 4),
                             entry("2026-12-14T03:00:00", Kind::Merged, 5, 4, 0)}
        << GainPeriod::Day << d12 << d14 << QList<int> {3, 0, -4};
    // 14:59:59 UTC is 23:59:59 on the first local day. 15:00:00 and the next day's 14:59:59.999
    // both fall on the middle day, giving 1, 2, 0.
    QTest::newRow("days end at local midnight")
        << tokyo
        << QList<GainEntry> {added("2026-12-12T14:59:59"), added("2026-12-12T15:00:00"),
                             added("2026-12-13T14:59:59.999")}
        << GainPeriod::Day << d12 << d14 << QList<int> {1, 2, 0};
    // New York is five hours behind UTC in winter, so 04:59:59 UTC ends the first day and 05:00:00
    // starts the middle one.
    QTest::newRow("days end at local midnight west of Greenwich")
        << QByteArray("America/New_York")
        << QList<GainEntry> {added("2026-12-13T04:59:59"), added("2026-12-13T05:00:00")}
        << GainPeriod::Day << d12 << d14 << QList<int> {1, 1, 0};
    // The last entry, 22:30 UTC, is 00:30 CEST on the third day, so the second day holds 2 and the
    // third holds 1.
    QTest::newRow("a summer time's first day")
        << QByteArray("Europe/Berlin")
        // 00:30 CET on 03-29, then 23:30 CEST, an hour earlier in UTC than a winter day's.
        << QList<GainEntry> {added("2026-03-28T23:30:00"), added("2026-03-29T21:30:00"),
                             added("2026-03-29T22:30:00")}
        << GainPeriod::Day << day("2026-03-28") << day("2026-03-30") << QList<int> {0, 2, 1};
    // Both ends of the range count; the days before and after it get no bar and add nothing.
    QTest::newRow("the range's edges count, the days beyond them not")
        << tokyo
        << QList<GainEntry> {added("2026-12-11T03:00:00"), added("2026-12-12T03:00:00"),
                             added("2026-12-14T03:00:00"), added("2026-12-15T03:00:00")}
        << GainPeriod::Day << d12 << d14 << QList<int> {1, 0, 1};
    // Entries need not be sorted by time.
    QTest::newRow("in any order") << tokyo
                                  << QList<GainEntry> {added("2026-12-14T03:00:00"),
                                                       added("2026-12-12T03:00:00")}
                                  << GainPeriod::Day << d12 << d14 << QList<int> {1, 0, 1};
    // Designs 32 and -1 lie outside 0 to 31 and add to no bar.
    QTest::newRow("a damaged design counts nowhere")
        << tokyo
        << QList<GainEntry> {added("2026-12-13T03:00:00", 32), added("2026-12-13T03:00:00", -1)}
        << GainPeriod::Day << d12 << d14 << QList<int> {0, 0, 0};
    // An empty list still gives one bar for each day of the range.
    QTest::newRow("no entries, a bar of 0 each day")
        << tokyo << QList<GainEntry>() << GainPeriod::Day << d12 << d14 << QList<int> {0, 0, 0};
    // A first date after the last yields an empty list rather than an error.
    QTest::newRow("a range that ends before it begins has no bars")
        << tokyo << QList<GainEntry> {added("2026-12-13T03:00:00")} << GainPeriod::Day << d14 << d12
        << QList<int>();

    // Sunday 12/13 ends a week; Monday 12/14 begins the next, at midnight in Tokyo.
    QTest::newRow("weeks run from Monday to Sunday")
        << tokyo
        << QList<GainEntry> {added("2026-12-07T03:00:00"), added("2026-12-13T14:59:59"),
                             added("2026-12-13T15:00:00")}
        << GainPeriod::Week << day("2026-12-07") << day("2026-12-20") << QList<int> {2, 1};
    // The range runs from a Wednesday to the next Tuesday. The Monday before it and the Wednesday
    // after it are left out, so each week keeps one add.
    QTest::newRow("a week cut by the range counts its days within it")
        << tokyo
        << QList<GainEntry> {added("2026-12-07T03:00:00"), added("2026-12-09T03:00:00"),
                             added("2026-12-14T03:00:00"), added("2026-12-16T03:00:00")}
        << GainPeriod::Week << day("2026-12-09") << day("2026-12-15") << QList<int> {1, 1};
    // The first week wins 5. The next week takes back all 5 by the removal and wins 1 by an add,
    // giving -4.
    QTest::newRow("a week may take back more than it won")
        << tokyo
        << QList<GainEntry> {entry("2026-12-01T03:00:00", Kind::Counted, 2, 0, 5),
                             entry("2026-12-08T03:00:00", Kind::Removed, 2, 5, 0),
                             added("2026-12-09T03:00:00")}
        << GainPeriod::Week << day("2026-11-30") << day("2026-12-13") << QList<int> {5, -4};
}

void GainFiguresTest::perPeriod_countsWhatEachDayOrWeekWon()
{
    QFETCH(QByteArray, zone);
    QFETCH(QList<GainEntry>, entries);
    QFETCH(GainPeriod, period);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QList<int>, won);

    // Days and weeks are cut at midnight in the row's zone.
    const GainFigures figures(entries, QTimeZone(zone));
    const QList<PeriodGains> bars = figures.perPeriod(period, {first, last});
    QCOMPARE(wonOf(bars), won);
    // The bars add up to the designs' totals over the same days.
    int total = 0;
    // perDesign over the same range must add up to the same total. An empty or reversed range
    // gives 0 on both sides, and entries with damaged designs count on neither side.
    for (const int designWon : figures.perDesign({first, last}))
        total += designWon;
    QCOMPARE(std::accumulate(won.cbegin(), won.cend(), 0), total);
}

void GainFiguresTest::perPeriod_startsEachBarOnItsDayOrMonday()
{
    // No entries are needed, since the bars' starts depend only on the range.
    const GainFigures figures({}, QTimeZone("Asia/Tokyo"));
    const QList<PeriodGains> days
        = figures.perPeriod(GainPeriod::Day, {day("2026-12-30"), day("2027-01-02")});
    // Four days across the year's end give four bars, each starting on its own day.
    QCOMPARE(days.size(), 4);
    QCOMPARE(days.constFirst().start, day("2026-12-30"));
    QCOMPARE(days.constLast().start, day("2027-01-02"));
    // Wednesday 12/30 lies in the week of Monday 12/28; Saturday 01/02 too.
    const QList<PeriodGains> weeks
        = figures.perPeriod(GainPeriod::Week, {day("2026-12-30"), day("2027-01-04")});
    // Week bars start on Mondays, so the first one starts before the range does.
    QCOMPARE(weeks.size(), 2);
    QCOMPARE(weeks.at(0).start, day("2026-12-28"));
    QCOMPARE(weeks.at(1).start, day("2027-01-04"));
}

void GainFiguresTest::perDesign_countsEachDesignWithinTheRange_data()
{
    QTest::addColumn<QList<GainEntry>>("entries");
    QTest::addColumn<QList<int>>("won"); // designs 0, 1, 2 and 31

    // Design 0's add wins 1, design 1's count from 1 to 4 wins 3, and design 31's add wins 1;
    // design 2 has nothing.
    QTest::newRow("each design its own") << QList<GainEntry> {
        added("2026-12-12T03:00:00", 0), entry("2026-12-13T03:00:00", Kind::Counted, 1, 1, 4),
        added("2026-12-14T03:00:00", 31)} << QList<int> {1, 3, 0, 1};
    // In Tokyo these fall at 23:59:59 on the day before the range and at midnight on the day after
    // it.
    QTest::newRow("outside the range, nothing")
        << QList<GainEntry> {added("2026-12-11T14:59:59", 0), added("2026-12-14T15:00:00", 1)}
        << QList<int> {0, 0, 0, 0};
    // Design 2 gets +7, a rename at 7, then -1, giving 6. Design 0 is removed at 3 with no add in
    // the range, so it takes back 3.
    QTest::newRow("taken back, renamed, removed")
        << QList<GainEntry> {entry("2026-12-12T03:00:00", Kind::Counted, 2, 0, 7),
                             entry("2026-12-12T04:00:00", Kind::Renamed, 2, 7, 7),
                             entry("2026-12-13T03:00:00", Kind::Counted, 2, 7, 6),
                             entry("2026-12-13T03:00:00", Kind::Removed, 0, 3, 0)}
        << QList<int> {-3, 0, 6, 0};
}

void GainFiguresTest::perDesign_countsEachDesignWithinTheRange()
{
    QFETCH(QList<GainEntry>, entries);
    QFETCH(QList<int>, won);

    const GainFigures figures(entries, QTimeZone("Asia/Tokyo"));
    const DesignGains totals = figures.perDesign({day("2026-12-12"), day("2026-12-14")});
    // totals is indexed by design number; only four designs are compared.
    QCOMPARE((QList<int> {totals[0], totals[1], totals[2], totals[31]}), won);
}

void GainFiguresTest::since_countsTheRunsOwnEntries()
{
    // since takes an instant, not a local day.
    const QDateTime start(QDate(2026, 12, 13), QTime(10, 0), Qt::UTC);
    const GainFigures figures({added("2026-12-13T09:59:59.999", 0), added("2026-12-13T10:00:00", 0),
                               entry("2026-12-13T11:00:00", Kind::Counted, 5, 1, 4),
                               entry("2026-12-13T12:00:00", Kind::Counted, 5, 4, 3)},
                              QTimeZone("Asia/Tokyo"));
    const DesignGains run = figures.since(start);
    // The entry one millisecond before start is left out and the one at start is counted, so
    // design 0 wins 1.
    QCOMPARE(run[0], 1);
    // Design 5 gets +3 and then -1.
    QCOMPARE(run[5], 2);
    QCOMPARE(std::accumulate(run.cbegin(), run.cend(), 0), 3);
    // A start after every entry gives 0.
    QCOMPARE(figures.since(start.addDays(1))[5], 0);
}

void GainFiguresTest::daysHeld_spansTheEntriesThatWonOrTookBack_data()
{
    QTest::addColumn<QList<GainEntry>>("entries");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    // An invalid first date marks a row that expects no range.
    QTest::newRow("none") << QList<GainEntry>() << QDate() << QDate();
    // Renames alone neither win nor take back, so nothing is held.
    QTest::newRow("renames alone")
        << QList<GainEntry> {entry("2026-12-13T03:00:00", Kind::Renamed, 0, 2, 2)} << QDate()
        << QDate();
    // The last day only took back: it is held too.
    QTest::newRow("local days") << QList<GainEntry> {added("2026-12-13T15:00:00"),
                                                     added("2026-11-01T03:00:00"),
                                                     entry("2026-12-20T03:00:00", Kind::Counted, 0,
                                                           3, 1)}
                                << day("2026-11-01") << day("2026-12-20");
}

void GainFiguresTest::daysHeld_spansTheEntriesThatWonOrTookBack()
{
    QFETCH(QList<GainEntry>, entries);
    QFETCH(QDate, first);
    QFETCH(QDate, last);

    const std::optional<DateRange> held = GainFigures(entries, QTimeZone("Asia/Tokyo")).daysHeld();
    // has_value must match whether the row gave dates. In the "local days" row, the first day
    // comes from the earliest entry even though it is listed second, and the add at 15:00 UTC
    // counts on the next Tokyo day.
    QCOMPARE(held.has_value(), first.isValid());
    if (held) {
        QCOMPARE(held->first, first);
        QCOMPARE(held->last, last);
    }
}

void GainFiguresTest::rangeOf_endsToday_data()
{
    QTest::addColumn<RangeChoice>("choice");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("heldFirst");
    QTest::addColumn<QDate>("heldLast");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    const QDate wednesday = day("2026-12-16");
    // 30 days counting today: the Wednesday and the 29 days before it.
    QTest::newRow("30 days") << RangeChoice::Last30Days << wednesday << QDate() << QDate()
                             << day("2026-11-17") << wednesday;
    // The week holding today plus the 11 weeks before it, starting from their Monday.
    QTest::newRow("12 whole weeks, this one among them")
        << RangeChoice::Last12Weeks << wednesday << QDate() << QDate() << day("2026-09-28")
        << wednesday;
    // On a Monday the start is the same, because this week counts as one of the twelve.
    QTest::newRow("12 weeks on a Monday")
        << RangeChoice::Last12Weeks << day("2026-12-14") << QDate() << QDate() << day("2026-09-28")
        << day("2026-12-14");
    // A year back, then one day on, so the same date is not counted twice.
    QTest::newRow("a year") << RangeChoice::LastYear << wednesday << QDate() << QDate()
                            << day("2025-12-17") << wednesday;
    // A year back from a leap day is taken as the last day of February, so the range starts the
    // day after it.
    QTest::newRow("a year from a leap day") << RangeChoice::LastYear << day("2028-02-29") << QDate()
                                            << QDate() << day("2027-03-01") << day("2028-02-29");
    // All starts at the log's first day and ends today.
    QTest::newRow("all of the log") << RangeChoice::All << wednesday << day("2025-04-01")
                                    << day("2026-12-01") << day("2025-04-01") << wednesday;
    // A log that reaches past today moves the end to its last day.
    QTest::newRow("all of a log that runs past today")
        << RangeChoice::All << wednesday << day("2025-04-01") << day("2026-12-20")
        << day("2025-04-01") << day("2026-12-20");
    // With no log, All covers today alone.
    QTest::newRow("all of an empty log")
        << RangeChoice::All << wednesday << QDate() << QDate() << wednesday << wednesday;
}

void GainFiguresTest::rangeOf_endsToday()
{
    QFETCH(RangeChoice, choice);
    QFETCH(QDate, today);
    QFETCH(QDate, heldFirst);
    QFETCH(QDate, heldLast);
    QFETCH(QDate, first);
    QFETCH(QDate, last);

    const std::optional<DateRange> held
        = heldFirst.isValid() ? std::optional<DateRange>({heldFirst, heldLast}) : std::nullopt;
    QCOMPARE(rangeOf(choice, today, held), (DateRange {first, last}));
}

void GainFiguresTest::texts_nameDaysAndWeeks_data()
{
    QTest::addColumn<GainPeriod>("period");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("won");
    QTest::addColumn<int>("fromVersions");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("told");

    // name is the full date with the weekday, label is the short form under a bar, and told is the
    // bar's full text.
    QTest::newRow("a day") << GainPeriod::Day << day("2026-12-13") << 5 << 0
                           << QStringLiteral("2026/12/13（日）") << QStringLiteral("12/13")
                           << QStringLiteral("2026/12/13（日）: 5 個獲得");
    // A negative won is shown by its size, 2, with the take-back wording.
    QTest::newRow("a day that took back")
        << GainPeriod::Day << day("2026-12-13") << -2 << 0 << QStringLiteral("2026/12/13（日）")
        << QStringLiteral("12/13") << QStringLiteral("2026/12/13（日）: 2 個取り消し");
    // A week's name runs from its Monday to its Sunday, with month and day only for the end even
    // in the next year; its label is the start followed by a tilde.
    QTest::newRow("a week across a year's end")
        << GainPeriod::Week << day("2026-12-28") << 0 << 0 << QStringLiteral("2026/12/28〜01/03")
        << QStringLiteral("12/28〜") << QStringLiteral("2026/12/28〜01/03: 0 個獲得");
    // A fromVersions other than 0 adds a bracketed note with its own count.
    QTest::newRow("a day the kept versions tell of")
        << GainPeriod::Day << day("2026-12-13") << 5 << 3 << QStringLiteral("2026/12/13（日）")
        << QStringLiteral("12/13")
        << QStringLiteral("2026/12/13（日）: 5 個獲得（保存された版から 3 個獲得）");
    // The note follows its own sign: -1 is shown as 1 taken back, while the day itself won 2.
    QTest::newRow("a day that won, and before the log took back")
        << GainPeriod::Day << day("2026-12-13") << 2 << -1 << QStringLiteral("2026/12/13（日）")
        << QStringLiteral("12/13")
        << QStringLiteral("2026/12/13（日）: 2 個獲得（保存された版から 1 個取り消し）");
}

void GainFiguresTest::texts_nameDaysAndWeeks()
{
    QFETCH(int, fromVersions);
    QFETCH(GainPeriod, period);
    QFETCH(QDate, start);
    QFETCH(int, won);
    QFETCH(QString, name);
    QFETCH(QString, label);
    QFETCH(QString, told);

    // PeriodGains is built from start, won and fromVersions, in that order.
    const PeriodGains figure {start, won, fromVersions};
    QCOMPARE(periodName(figure, period), name);
    QCOMPARE(periodLabel(figure, period), label);
    QCOMPARE(barText(figure, period), told);
}

// Only figures and texts are tested, so no widgets are needed and QCoreApplication is enough.
QTEST_GUILESS_MAIN(GainFiguresTest)
#include "tst_gainfigures.moc"
