// How long 統計 takes to open on a year of daily play (365 days of 30 entries: prizes added, counts
// raised and some lowered, renames): the window made, the log read from its source, the figures
// worked out, shown and drawn (grab()), and gone again. The window opens on the last 30 days;
// beside it, the same with the whole year's 365 bars drawn, and the figures alone. On the offscreen
// platform, which draws as a screen does.
#include "stats/gainfigures.h"
#include "stats/statswindow.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

using namespace tessaron;

namespace {

constexpr int Days = 365;
constexpr int EntriesADay = 30;

// Thirty entries each evening of the year up to today, over a few designs.
const QList<GainEntry> &yearOfPlay()
{
    static const QList<GainEntry> entries = [] {
        QList<GainEntry> made;
        made.reserve(Days * EntriesADay);
        int counts[32] = {};
        const QDate today = QDate::currentDate();
        for (int day = Days - 1; day >= 0; --day) {
            QDateTime when(today.addDays(-day), QTime(19, 0));
            for (int n = 0; n < EntriesADay; ++n) {
                GainEntry entry;
                entry.when = when.addSecs(n * 60).toUTC();
                entry.design = (day * 7 + n * 3) % 32;
                entry.name = QByteArray("prize ") + QByteArray::number(n % 5);
                entry.countBefore = counts[entry.design];
                if (n % 10 == 9) {
                    entry.kind = GainEntry::Kind::Renamed;
                    entry.countAfter = entry.countBefore;
                } else if (n % 7 == 6 && entry.countBefore > 0) {
                    entry.countAfter = entry.countBefore - 1;
                } else {
                    entry.kind = entry.countBefore == 0 ? GainEntry::Kind::Added
                                                        : GainEntry::Kind::Counted;
                    entry.countAfter = std::min(255, entry.countBefore + 1 + n % 3);
                }
                counts[entry.design] = entry.countAfter;
                made << entry;
            }
        }
        return made;
    }();
    return entries;
}

const QDateTime RunStart = QDateTime::currentDateTimeUtc().addSecs(-3600);

void openStats(benchmark::State &state)
{
    const QList<GainEntry> &entries = yearOfPlay();
    for (auto _ : state) {
        StatsWindow window([&entries] { return entries; }, RunStart);
        window.open();
        benchmark::DoNotOptimize(window.grab());
    }
}
// The first in the process pays for the fonts, the pictures and Qt Charts' first drawing.
BENCHMARK(openStats)->Name("openStats/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(openStats)->Name("openStats/again")->Unit(benchmark::kMillisecond)->UseRealTime();

void openStatsOnTheYear(benchmark::State &state)
{
    const QList<GainEntry> &entries = yearOfPlay();
    for (auto _ : state) {
        StatsWindow window([&entries] { return entries; }, RunStart);
        window.chooseRange(RangeChoice::LastYear);
        window.open();
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(openStatsOnTheYear)->Unit(benchmark::kMillisecond)->UseRealTime();

void yearsFigures(benchmark::State &state)
{
    const QList<GainEntry> &entries = yearOfPlay();
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        const GainFigures figures(entries);
        benchmark::DoNotOptimize(
            figures.perPeriod(GainPeriod::Day, {today.addDays(-Days + 1), today}));
        benchmark::DoNotOptimize(figures.perDesign({today.addDays(-Days + 1), today}));
        benchmark::DoNotOptimize(figures.since(RunStart));
    }
}
BENCHMARK(yearsFigures)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
