/*
 * Turns a RangeChoice into its days ending today, by date arithmetic or, for All, from the days
 * held.
 */
#include "stats/gainrange.h"

#include <algorithm>

namespace tessaron {

DateRange rangeOf(RangeChoice choice, QDate today, const std::optional<DateRange> &held)
{
    switch (choice) {
    case RangeChoice::Last30Days:
        return {today.addDays(-29), today};
    case RangeChoice::Last12Weeks:
        return {GainFigures::periodStart(today, GainPeriod::Week).addDays(-7 * 11), today};
    case RangeChoice::LastYear:
        return {today.addYears(-1).addDays(1), today};
    case RangeChoice::All:
        break;
    }
    if (!held)
        return {today, today};
    // Runs on to today, so the days since the last entry show as zero bars.
    return {held->first, std::max(held->last, today)};
}

} // namespace tessaron
