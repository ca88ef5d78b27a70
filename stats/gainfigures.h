#pragma once

#include "gains/gainentry.h"

#include <QDate>
#include <QList>
#include <QTimeZone>

#include <array>
#include <map>
#include <optional>
#include <vector>

namespace tessaron {

// Bars of one day, or of one week from Monday to Sunday (as ISO 8601 counts them).
enum class GainPeriod { Day, Week };

// The days from first to last, both counted, as the local calendar names them.
struct DateRange
{
    QDate first;
    QDate last;

    // Whether it holds a day: both dates valid, and last not before first.
    bool holdsDays() const { return first.isValid() && last.isValid() && first <= last; }
    friend bool operator==(const DateRange &a, const DateRange &b)
    {
        return a.first == b.first && a.last == b.last;
    }
};

// What one day or week won: start is the day, or the Monday of the week. Of won, fromVersions is
// what the kept versions of the records tell of the time before the log began (versiongains.h),
// where the window counts those too.
struct PeriodGains
{
    QDate start;
    int won = 0;
    int fromVersions = 0;

    friend bool operator==(const PeriodGains &a, const PeriodGains &b)
    {
        return a.start == b.start && a.won == b.won && a.fromVersions == b.fromVersions;
    }
};

// Prizes won by each of the 32 prize designs, by the entries' design (0 to 31).
using DesignGains = std::array<int, 32>;

// The figures the log of gains tells: prizes won per day or week, per design, and since a run
// began. A count raised by 3 is 3 won, a prize added 1; a count lowered by 2 takes 2 back, and a
// removal takes back the whole count it ends. A rename wins nothing. A day's figure is what it won
// less what it took back, and so below 0 on a day that took back more than it won (an undo of the
// day before, say): the days then add up to the designs' totals, as an undo and its redo add up
// to nothing.
//
// Days are the zone's (the local time's, in the program): an entry at 2026-12-13 15:30 UTC
// counts on 12/14 in Tokyo. A week cut by the range's edge counts only its days within the range,
// so that the bars add up to the totals beside them. Entries of a design outside 0 to 31, or
// without a time, which only a damaged log holds, count nowhere.
class GainFigures
{
public:
    explicit GainFigures(const QList<GainEntry> &entries,
                         const QTimeZone &zone = QTimeZone::systemTimeZone());

    // Prizes one entry won (below 0 for what it takes back).
    static int wonBy(const GainEntry &entry);
    // The first day of the period that holds day: the day itself, or its week's Monday.
    static QDate periodStart(QDate day, GainPeriod period);

    // One figure for each day or week that meets the range, zeros among them, oldest first.
    QList<PeriodGains> perPeriod(GainPeriod period, const DateRange &range) const;
    DesignGains perDesign(const DateRange &range) const;
    // What the entries made at start or later won: a run's gains.
    DesignGains since(const QDateTime &start) const;
    // The first and last day an entry that won or took back anything was made; none without one.
    std::optional<DateRange> daysHeld() const;

private:
    struct TimedGain
    {
        qint64 msecs = 0;
        int design = 0;
        int won = 0;
    };

    // By Julian day, what each design won on that day.
    std::map<qint64, DesignGains> m_days;
    std::vector<TimedGain> m_gains;
};

} // namespace tessaron
