// The window 統計 on a list of log entries, as the user sees it: its table holds the figures the
// chart draws, the keyboard walks the bars and the line under the chart tells each one, the chart
// is saved as a PNG file, Escape closes it. Run at a scale of 1 and again at 2 (QT_SCALE_FACTOR),
// in Tokyo's time (TZ).
#include "stats/designgainsmodel.h"
#include "stats/gainchart.h"
#include "stats/periodgainsmodel.h"
#include "stats/statstexts.h"
#include "stats/statswindow.h"
#include "widgets/label.h"

#include <QApplication>
#include <QBarSet>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace tessaron;

Q_DECLARE_METATYPE(GainPeriod)

namespace {

using Kind = GainEntry::Kind;

// The first day of the log and the earliest date the figures can start from; with LastDay it spans
// 42 days inclusive (29 in November, 13 in December), so a day-by-day chart over the whole log has
// bars 0 to 41.
const QDate FirstDay(2026, 11, 2); // a Monday
const QDate LastDay(2026, 12, 13); // a Sunday, six weeks on
// The run began at 10:00 Tokyo time on LastDay, so of the entries sixWeeks() makes only LastDay's
// 20:00 entries (11:00 UTC) fall in this run; the evening before, at 11:00 UTC on the 12th, is
// before it.
const QDateTime RunStart(QDate(2026, 12, 13), QTime(1, 0), Qt::UTC);

GainEntry entry(const QDateTime &when, Kind kind, int design, int before, int after)
{
    GainEntry made;
    // Stored in UTC whatever zone the caller built the time in, so the Tokyo evenings below become
    // 11:00 UTC.
    made.when = when.toUTC();
    made.kind = kind;
    made.design = design;
    made.name = "\x8c\x69\x95\x69"; // 景品
    made.countBefore = before;
    made.countAfter = after;
    return made;
}

// Six weeks of play, in the evenings of Tokyo: a prize added most days, counts raised and some
// taken back, a rename, and on one day a removal that takes back more than the day won.
QList<GainEntry> sixWeeks()
{
    QList<GainEntry> entries;
    for (QDate day = FirstDay; day <= LastDay; day = day.addDays(1)) {
        // n cycles through 0 to 6 once a week, so every weekday gets the same n and the same
        // pattern of entries in each of the six weeks.
        const int n = int(day.toJulianDay() % 7);
        const QDateTime evening(day, QTime(20, 0), QTimeZone("Asia/Tokyo"));
        // On the weekday with n == 3 no prize is added, yet the Counted entry below still raises
        // it from 1.
        if (n != 3)
            entries << entry(evening, Kind::Added, n * 4, 0, 1);
        // Each day's design n*4 (0 to 24) gains n, so a day wins n plus the 1 of the Added entry
        // where there is one.
        entries << entry(evening.addSecs(60), Kind::Counted, n * 4, 1, 1 + n);
        // On the n == 5 day design 7 goes from 4 down to 2, a take-back of 2 within that day's
        // total.
        if (n == 5)
            entries << entry(evening.addSecs(120), Kind::Counted, 7, 4, 2);
        // A rename leaves the count at 2, so it must add nothing to any figure.
        if (n == 2)
            entries << entry(evening.addSecs(180), Kind::Renamed, 7, 2, 2);
    }
    // Design 9 removed at 12 takes back 12, more than any one day wins here (at most 1 + 6), so
    // that day's total goes below zero.
    entries << entry(QDateTime(QDate(2026, 12, 1), QTime(22, 0), QTimeZone("Asia/Tokyo")),
                     Kind::Removed, 9, 12, 0);
    return entries;
}

// Reads the display text of a cell from whatever model the view holds, so comparisons are against
// what the user is shown.
QString cell(const QTableView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

// The height drawn of each bar, the log's part and the versions' part stacked.
QList<qreal> heights(const GainChart *chart)
{
    // Each bar's height is its log part plus its versions part; versionBars() is read at the same
    // index, so it must have at least as many entries as logBars().
    QList<qreal> drawn;
    for (int bar = 0; bar < chart->logBars().count(); ++bar)
        drawn << chart->logBars().at(bar) + chart->versionBars().at(bar);
    return drawn;
}

} // namespace

// Each test gets a fresh window on the six weeks, opened and exposed by init() and destroyed by
// cleanup().
class StatsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tables_showTheFiguresTheChartDraws_data();
    void tables_showTheFiguresTheChartDraws();
    void rangeChoice_showsItsDays();
    void keyboard_walksTheBarsAndTellsThem();
    void pointer_tellsTheBarItRestsOn();
    void saveChart_writesThePictureAsPng();
    void saveChart_saysWhyItCouldNot();
    void window_drawsAtTheScreensScale();
    void gainsChanged_showsTheNewEntries();
    void versions_countWhatCameBeforeTheLog();
    void emptyLog_saysSo();
    void escape_closesTheWindow();

private:
    // The window reads this list through the getter given in init(), so a test changes it and then
    // calls gainsChanged() to have the window read it again.
    QList<GainEntry> m_entries;
    std::unique_ptr<StatsWindow> m_window;
};

void StatsWindowTest::init()
{
    m_entries = sixWeeks();
    // The getter returns m_entries by value each time it is called; the run start fixes which
    // entries count as this run's.
    m_window = std::make_unique<StatsWindow>([this] { return m_entries; }, RunStart);
    m_window->open();
    // The window must be on screen so that the chart has its real size for drawing, mapping the
    // pointer and grabbing.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void StatsWindowTest::cleanup()
{
    m_window.reset();
}

void StatsWindowTest::tables_showTheFiguresTheChartDraws_data()
{
    QTest::addColumn<GainPeriod>("period");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");

    QTest::newRow("days") << GainPeriod::Day << FirstDay << LastDay;
    QTest::newRow("weeks") << GainPeriod::Week << FirstDay << LastDay;
    // Wednesday to Wednesday, so the first and last weeks are only partly inside the range.
    QTest::newRow("weeks cut by the range")
        << GainPeriod::Week << QDate(2026, 11, 4) << QDate(2026, 12, 9);
    // A day with no entries at all still gives one period row, which the check at the end of the
    // next method requires.
    QTest::newRow("a day before the log")
        << GainPeriod::Day << FirstDay.addDays(-1) << FirstDay.addDays(-1);
}

void StatsWindowTest::tables_showTheFiguresTheChartDraws()
{
    QFETCH(GainPeriod, period);
    QFETCH(QDate, first);
    QFETCH(QDate, last);

    m_window->choosePeriod(period);
    m_window->chooseDates({first, last});
    // The expected figures come from GainFigures over the same entries, so the window is checked
    // against that computation and not against fixed numbers.
    const GainFigures figures(m_entries);
    const QList<PeriodGains> expected = figures.perPeriod(period, {first, last});
    QVERIFY(!expected.isEmpty());

    const QTableView *table = m_window->periodTable();
    QCOMPARE(table->model()->rowCount(), expected.size());
    const QList<qreal> drawn = heights(m_window->chart());
    QCOMPARE(drawn.size(), expected.size());
    for (int row = 0; row < expected.size(); ++row) {
        QCOMPARE(cell(table, row, PeriodGainsModel::PeriodColumn),
                 periodName(expected.at(row), period));
        QCOMPARE(cell(table, row, PeriodGainsModel::WonColumn),
                 QString::number(expected.at(row).won));
        // The stacked height of each bar must equal the won figure in the table's same row.
        QCOMPARE(drawn.at(row), qreal(expected.at(row).won));
    }

    // The designs: each that won or took back anything, with what it did over the range and in
    // this run.
    const DesignGains overRange = figures.perDesign({first, last});
    const DesignGains thisRun = figures.since(RunStart);
    const QTableView *designs = m_window->designTable();
    int rows = 0;
    // Design rows come in ascending design order; a design is left out only when both its range
    // figure and its run figure are zero.
    for (int design = 0; design < int(overRange.size()); ++design) {
        if (overRange.at(design) == 0 && thisRun.at(design) == 0)
            continue;
        QCOMPARE(m_window->designFigures().design(rows), design);
        QCOMPARE(cell(designs, rows, DesignGainsModel::RangeColumn),
                 QString::number(overRange.at(design)));
        QCOMPARE(cell(designs, rows, DesignGainsModel::RunColumn),
                 QString::number(thisRun.at(design)));
        QVERIFY(!designs->model()
                     ->index(rows, DesignGainsModel::DesignColumn)
                     .data(Qt::DecorationRole)
                     .value<QIcon>()
                     .isNull());
        ++rows;
    }
    QCOMPARE(designs->model()->rowCount(), rows);
    // The run label shows the sum of every design's figure since RunStart.
    QCOMPARE(m_window->runLabel()->text(),
             QStringLiteral("この起動での獲得: %1 個")
                 .arg(std::accumulate(thisRun.cbegin(), thisRun.cend(), 0)));
}

void StatsWindowTest::rangeChoice_showsItsDays()
{
    m_window->chooseRange(RangeChoice::Last30Days);
    const QDate today = QDate::currentDate();
    // The last 30 days end today and take in today, so they start 29 days back: 30 rows of days.
    QCOMPARE(m_window->range(), (DateRange {today.addDays(-29), today}));
    QCOMPARE(m_window->periodTable()->model()->rowCount(), 30);
    m_window->choosePeriod(GainPeriod::Week);
    m_window->chooseRange(RangeChoice::Last12Weeks);
    QCOMPARE(m_window->periodTable()->model()->rowCount(), 12);
    m_window->chooseRange(RangeChoice::All);
    m_window->choosePeriod(GainPeriod::Day);
    QCOMPARE(m_window->range().first, FirstDay);
    // All starts at the log's first day and runs to today inclusive, hence the plus one.
    QCOMPARE(m_window->periodTable()->model()->rowCount(), FirstDay.daysTo(today) + 1);
}

void StatsWindowTest::keyboard_walksTheBarsAndTellsThem()
{
    m_window->chooseDates({FirstDay, LastDay});
    GainChart *chart = m_window->chart();
    const QList<PeriodGains> &figures = m_window->periodFigures().figures();
    const int last = int(figures.size()) - 1;
    // The keyboard comes to the chart: the newest bar is chosen and told.
    m_window->saveButton()->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY(m_window->saveButton()->hasFocus());
    QCOMPARE(chart->chosenBar(), -1);
    chart->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(chart->hasFocus());
    QCOMPARE(chart->chosenBar(), last);
    QCOMPARE(m_window->barLabel()->text(), barText(figures.at(last), GainPeriod::Day));

    // The newest bar as the focus comes, then a step at a time, to the first and back to the last.
    const struct
    {
        int key;
        int bar;
    } steps[] = {{Qt::Key_Left, last - 1},   {Qt::Key_Left, last - 2}, {Qt::Key_Right, last - 1},
                 {Qt::Key_PageUp, last - 8}, {Qt::Key_Home, 0},        {Qt::Key_Left, 0},
                 {Qt::Key_Right, 1},         {Qt::Key_End, last},      {Qt::Key_Right, last}};
    for (const auto &step : steps) {
        QTest::keyClick(chart, Qt::Key(step.key));
        QCOMPARE(chart->chosenBar(), step.bar);
        QCOMPARE(m_window->barLabel()->text(), barText(figures.at(step.bar), GainPeriod::Day));
        // Each step keeps the bar, the line under the chart, the table's current row and the
        // chart's one selected bar in agreement.
        QCOMPARE(m_window->periodTable()->currentIndex().row(), step.bar);
        QVERIFY(chart->logBars().isBarSelected(step.bar));
        QCOMPARE(chart->logBars().selectedBars().size(), 1);
    }
    // A row chosen in the table is the bar chosen.
    m_window->periodTable()->setCurrentIndex(m_window->periodTable()->model()->index(5, 0));
    QCOMPARE(chart->chosenBar(), 5);
    QCOMPARE(m_window->barLabel()->text(), barText(figures.at(5), GainPeriod::Day));
}

void StatsWindowTest::pointer_tellsTheBarItRestsOn()
{
    m_window->chooseDates({FirstDay, FirstDay.addDays(6)});
    GainChart *chart = m_window->chart();
    const QList<PeriodGains> &figures = m_window->periodFigures().figures();
    // Half way up the bar of the fourth day, where the pointer rests.
    const int bar = 3;
    // The point is built in the first series' values, x as the bar's index and y as half its
    // height, then mapped to the scene and from there to the view.
    const QPointF inScene = chart->chart()->mapToPosition(QPointF(bar, figures.at(bar).won / 2.0),
                                                          chart->chart()->series().constFirst());
    const QPoint inView = chart->mapFromScene(inScene);
    // A height above 1 keeps the half-way point clearly inside the bar.
    QVERIFY(figures.at(bar).won > 1);
    QTest::mouseMove(chart->viewport(), inView);
    QTRY_COMPARE(m_window->barLabel()->text(), barText(figures.at(bar), GainPeriod::Day));
}

void StatsWindowTest::saveChart_writesThePictureAsPng()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("統計.png"));
    // No message back means the chart was saved.
    QCOMPARE(m_window->saveChart(path), std::nullopt);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The standard eight-byte signature every PNG file begins with.
    QCOMPARE(file.read(8), QByteArray("\x89PNG\r\n\x1a\n"));
    file.close();
    const QImage image(path, "PNG");
    const qreal ratio = m_window->chart()->devicePixelRatioF();
    // The picture is in device pixels: the chart's size times its pixel ratio.
    QCOMPARE(image.size(), m_window->chart()->size() * ratio);
    // The bars are in it.
    bool barsDrawn = false;
    const QRgb barColour = m_window->chart()->logBars().color().rgb();
    // Looks for any pixel of exactly the bars' colour and stops at the first one found.
    for (int y = 0; y < image.height() && !barsDrawn; ++y) {
        for (int x = 0; x < image.width() && !barsDrawn; ++x)
            barsDrawn = image.pixel(x, y) == barColour;
    }
    QVERIFY(barsDrawn);
}

void StatsWindowTest::saveChart_saysWhyItCouldNot()
{
    QTemporaryDir folder;
    // The folder ない is never made inside the temporary folder, so writing there must fail.
    const QString path = folder.filePath(QStringLiteral("ない/統計.png"));
    const std::optional<QString> failure = m_window->saveChart(path);
    QVERIFY(failure);
    // The message starts with the path in the platform's own separators; the full message is
    // printed when the check fails.
    QVERIFY2(failure->startsWith(
                 QStringLiteral("%1 に保存できませんでした").arg(QDir::toNativeSeparators(path))),
             qPrintable(*failure));
    QVERIFY(!QFile::exists(path));
}

void StatsWindowTest::window_drawsAtTheScreensScale()
{
    const qreal ratio = qApp->devicePixelRatio();
    // The application's ratio must be the one QT_SCALE_FACTOR asked for, 1 when it is not set.
    QCOMPARE(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    m_window->chooseRange(RangeChoice::LastYear);
    const QPixmap drawn = m_window->grab();
    QCOMPARE(drawn.devicePixelRatio(), ratio);
    QCOMPARE(drawn.size(), m_window->size() * ratio);
    // The table's pictures come at the screen's scale.
    const QIcon picture = m_window->designTable()
                              ->model()
                              ->index(0, DesignGainsModel::DesignColumn)
                              .data(Qt::DecorationRole)
                              .value<QIcon>();
    const QPixmap shown = picture.pixmap(
        QSize(DesignGainsModel::PictureSize, DesignGainsModel::PictureSize), ratio);
    // At scale 2 the picture's width is twice PictureSize in pixels, rounded.
    QCOMPARE(shown.width(), qRound(DesignGainsModel::PictureSize * ratio));
}

void StatsWindowTest::gainsChanged_showsTheNewEntries()
{
    m_window->chooseDates({LastDay, LastDay});
    // The range is LastDay alone, so the table has one row, that day's.
    const int before = cell(m_window->periodTable(), 0, PeriodGainsModel::WonColumn).toInt();
    // Counting 2 up to 7 adds 5; design 31 is above every design sixWeeks() uses (0 to 24), so it
    // becomes the last design row.
    m_entries << entry(QDateTime(LastDay, QTime(21, 0), QTimeZone("Asia/Tokyo")), Kind::Counted, 31,
                       2, 7);
    m_window->gainsChanged();
    QCOMPARE(cell(m_window->periodTable(), 0, PeriodGainsModel::WonColumn).toInt(), before + 5);
    QCOMPARE(m_window->designFigures().design(m_window->designTable()->model()->rowCount() - 1),
             31);
}

void StatsWindowTest::versions_countWhatCameBeforeTheLog()
{
    // The log begins on its first evening at 20:00 in Tokyo. Versions kept the evening before tell
    // 4 won and 1 taken back; one kept after the log began tells what the log tells already.
    const QTimeZone tokyo("Asia/Tokyo");
    const QDate dayBefore = FirstDay.addDays(-1);
    const QList<GainEntry> fromVersions {
        entry(QDateTime(dayBefore, QTime(21, 0), tokyo), Kind::Counted, 2, 1, 5),
        entry(QDateTime(dayBefore, QTime(22, 0), tokyo), Kind::Removed, 3, 1, 0),
        entry(QDateTime(FirstDay, QTime(23, 0), tokyo), Kind::Counted, 2, 5, 9),
    };
    QSignalSpy read(m_window.get(), &StatsWindow::versionsRead);
    m_window->setVersionSource([fromVersions] { return fromVersions; });
    // The versions are read without blocking the window and may take up to ten seconds;
    // versionsRead tells when they are in.
    QVERIFY(read.wait(10000));
    m_window->chooseDates({dayBefore, FirstDay});

    QVERIFY(m_window->versionNote()->isVisible());
    QCOMPARE(m_window->versionNote()->text(),
             QStringLiteral("記録を始める前の分は、保存された版の時刻から数えています"));
    const GainFigures logged(m_entries);
    const int firstDayLogged = logged.perPeriod(GainPeriod::Day, {FirstDay, FirstDay}).at(0).won;
    // The day before the log gets 4 won (design 2, 1 to 5) less 1 taken back (design 3, 1 to 0):
    // 3, all of it from the versions.
    QCOMPARE(cell(m_window->periodTable(), 0, PeriodGainsModel::WonColumn), QStringLiteral("3"));
    QCOMPARE(cell(m_window->periodTable(), 1, PeriodGainsModel::WonColumn),
             QString::number(firstDayLogged));
    const GainChart *chart = m_window->chart();
    QCOMPARE(chart->versionBars().at(0), 3.0);
    QCOMPARE(chart->logBars().at(0), 0.0);
    // The entry of 23:00 on the first day comes after the log began at 20:00, so it adds nothing
    // to the versions' part of that day.
    QCOMPARE(chart->versionBars().at(1), 0.0);
    QCOMPARE(chart->logBars().at(1), qreal(firstDayLogged));
    m_window->chart()->chooseBar(0);
    QCOMPARE(m_window->barLabel()->text(),
             QStringLiteral("%1（日）: 3 個獲得（保存された版から 3 個獲得）")
                 .arg(dayBefore.toString(QStringLiteral("yyyy/MM/dd"))));
    // Design 2 won 4 by the versions besides what the log tells; this run's column is the log's.
    const DesignGains loggedDesigns = logged.perDesign({dayBefore, FirstDay});
    const DesignGainsModel &designs = m_window->designFigures();
    for (int row = 0; row < designs.rowCount(); ++row) {
        if (designs.design(row) == 2) {
            // Only the 4 from the evening before is added to design 2's range figure; the later
            // version entry is left out as the log tells it already.
            QCOMPARE(designs.index(row, DesignGainsModel::RangeColumn).data().toInt(),
                     loggedDesigns[2] + 4);
        }
    }

    // Days the versions tell nothing of: no word of them.
    m_window->chooseDates({LastDay, LastDay});
    // The versions tell nothing of LastDay, so the note about them is hidden.
    QVERIFY(m_window->versionNote()->isHidden());
}

void StatsWindowTest::emptyLog_saysSo()
{
    // The six weeks are not empty, so at first there is no note.
    QVERIFY(m_window->noteLabel()->isHidden());
    m_entries.clear();
    // The log is read again now empty, and every figure and table must follow.
    m_window->gainsChanged();
    QVERIFY(m_window->noteLabel()->isVisible());
    QVERIFY(m_window->noteLabel()->text().startsWith(QStringLiteral("獲得の記録はまだありません")));
    QCOMPARE(m_window->designTable()->model()->rowCount(), 0);
    QCOMPARE(m_window->runLabel()->text(), QStringLiteral("この起動での獲得: 0 個"));
}

void StatsWindowTest::escape_closesTheWindow()
{
    // Escape given to the table, not to the chart, still closes the whole window; the wait allows
    // the close to happen after the key is handled.
    QTest::keyClick(m_window->periodTable(), Qt::Key_Escape);
    QTRY_VERIFY(!m_window->isVisible());
}

QTEST_MAIN(StatsWindowTest)
#include "tst_statswindow.moc"
