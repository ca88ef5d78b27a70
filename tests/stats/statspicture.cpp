// Draws 統計 on a made-up month of play for the README (scripts/screenshot.sh runs it): the chart
// of the days with one bar chosen from the keyboard, the designs' table, this run's gains. The
// picture is of the window's client area at the screen's scale (QT_SCALE_FACTOR), on the
// offscreen platform.
//   stats_picture <png file>
#include "stats/gainchart.h"
#include "stats/statswindow.h"

#include <QApplication>
#include <QTest>
#include <QTimeZone>

#include <cstdio>

using namespace tessaron;

namespace {

const QTimeZone Tokyo("Asia/Tokyo");
const QDate LastDay(2026, 12, 13);

GainEntry gain(const QDateTime &when, GainEntry::Kind kind, int design, int before, int after)
{
    GainEntry made;
    made.when = when.toUTC();
    made.kind = kind;
    made.design = design;
    made.countBefore = before;
    made.countAfter = after;
    return made;
}

// Evenings of play on most days, weekends longer: prizes of a few favourite designs counted up,
// now and then one added, a miscount taken back, a prize given away (removed).
QList<GainEntry> monthOfPlay()
{
    QList<GainEntry> entries;
    int counts[32] = {};
    quint32 seed = 20261213;
    const auto next = [&seed](int below) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % quint32(below));
    };
    const int favourites[] = {4, 9, 1, 15, 7, 19, 11};
    for (QDate day = LastDay.addDays(-29); day <= LastDay; day = day.addDays(1)) {
        const bool weekend = day.dayOfWeek() >= 6;
        if (!weekend && next(4) == 0)
            continue;
        QDateTime when(day, QTime(weekend ? 14 : 20, next(60)), Tokyo);
        const int plays = (weekend ? 6 : 2) + next(5);
        for (int play = 0; play < plays; ++play) {
            when = when.addSecs(300 + next(900));
            const int design = favourites[next(next(3) == 0 ? 7 : 3)];
            const int before = counts[design];
            GainEntry::Kind kind = before == 0 ? GainEntry::Kind::Added : GainEntry::Kind::Counted;
            int after = before + (kind == GainEntry::Kind::Added ? 1 : 1 + next(3));
            if (before > 3 && next(12) == 0) {
                kind = GainEntry::Kind::Counted;
                after = before - 1;
            }
            entries << gain(when, kind, design, before, after);
            counts[design] = after;
        }
        if (day == LastDay.addDays(-9)) {
            entries << gain(when.addSecs(60), GainEntry::Kind::Removed, 15, counts[15], 0);
            counts[15] = 0;
        }
    }
    return entries;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <png file>\n", argv[0]);
        return 2;
    }
    const QList<GainEntry> entries = monthOfPlay();
    StatsWindow window([&entries] { return entries; }, QDateTime(LastDay, QTime(13, 0), Tokyo));
    window.resize(720, 560);
    window.open();
    window.chooseDates({LastDay.addDays(-29), LastDay});
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    window.chart()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window.chart(), Qt::Key_Left);
    QTest::keyClick(window.chart(), Qt::Key_Left);
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
