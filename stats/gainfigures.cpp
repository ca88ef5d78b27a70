/*
 * Builds, from the log's entries, a per-day table of what each design won and a flat list of timed
 * gains, and answers the figures of 統計 from them. The constructor is the only writer. perPeriod
 * and perDesign read the days in m_days that fall in the range. since scans m_gains by
 * milliseconds, so a run's start counts to the instant rather than to the day.
 */
#include "stats/gainfigures.h"

#include <algorithm>

namespace tessaron {

namespace {

// The number of designs DesignGains holds, so the check below keeps every design index inside the
// array.
constexpr int DesignsLogged = std::tuple_size_v<DesignGains>;

} // namespace

GainFigures::GainFigures(const QList<GainEntry> &entries, const QTimeZone &zone)
{
    m_gains.reserve(entries.size());
    for (const GainEntry &entry : entries) {
        const int won = wonBy(entry);
        // An entry that nets zero adds no key to m_days, so it never widens daysHeld.
        if (won == 0 || !entry.when.isValid() || entry.design < 0 || entry.design >= DesignsLogged)
            continue;
        const QDate day = entry.when.toTimeZone(zone).date();
        m_days[day.toJulianDay()][entry.design] += won;
        m_gains.push_back({entry.when.toMSecsSinceEpoch(), entry.design, won});
    }
}

int GainFigures::wonBy(const GainEntry &entry)
{
    return entry.kind == GainEntry::Kind::Renamed ? 0 : entry.won();
}

QDate GainFigures::periodStart(QDate day, GainPeriod period)
{
    return period == GainPeriod::Day ? day : day.addDays(1 - day.dayOfWeek());
}

QList<PeriodGains> GainFigures::perPeriod(GainPeriod period, const DateRange &range) const
{
    QList<PeriodGains> figures;
    if (!range.holdsDays())
        return figures;
    // The first bar begins at the period that holds range.first, so a week bar may begin before
    // the range: by week, a range of 12/09 to 12/20 gives the bars 12/07 and 12/14.
    for (QDate start = periodStart(range.first, period); start <= range.last;
         start = start.addDays(period == GainPeriod::Day ? 1 : 7)) {
        figures.append({start, 0});
    }
    const auto from = m_days.lower_bound(range.first.toJulianDay());
    const auto to = m_days.upper_bound(range.last.toJulianDay());
    const qint64 firstStart = figures.constFirst().start.toJulianDay();
    const qint64 daysPerPeriod = period == GainPeriod::Day ? 1 : 7;
    for (auto day = from; day != to; ++day) {
        int won = 0;
        for (const int designWon : day->second)
            won += designWon;
        // Only days from range.first on are summed, so a cut week counts only its days in the
        // range; with the bars above, day 12/16 goes to bar (16 - 7) / 7 = 1, the week of 12/14.
        figures[(day->first - firstStart) / daysPerPeriod].won += won;
    }
    return figures;
}

DesignGains GainFigures::perDesign(const DateRange &range) const
{
    DesignGains totals {};
    if (!range.holdsDays())
        return totals;
    const auto to = m_days.upper_bound(range.last.toJulianDay());
    for (auto day = m_days.lower_bound(range.first.toJulianDay()); day != to; ++day) {
        for (int design = 0; design < DesignsLogged; ++design)
            totals[design] += day->second[design];
    }
    return totals;
}

DesignGains GainFigures::since(const QDateTime &start) const
{
    DesignGains totals {};
    const qint64 from = start.toMSecsSinceEpoch();
    for (const TimedGain &gain : m_gains) {
        if (gain.msecs >= from)
            totals[gain.design] += gain.won;
    }
    return totals;
}

std::optional<DateRange> GainFigures::daysHeld() const
{
    if (m_days.empty())
        return std::nullopt;
    return DateRange {QDate::fromJulianDay(m_days.begin()->first),
                      QDate::fromJulianDay(m_days.rbegin()->first)};
}

} // namespace tessaron
