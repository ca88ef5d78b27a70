#pragma once

#include "stats/gainfigures.h"

#include <optional>

namespace tessaron {

// The ranges 統計 offers, each ending today: the last 30 days, the last 12 weeks (this one and the
// 11 whole weeks before it), the last year (a year ago tomorrow to today), or every day since the
// first entry.
enum class RangeChoice { Last30Days, Last12Weeks, LastYear, All };

// The days of the choice on the day today; All runs from the first day held (today without one)
// to the last, or today if that is later.
//     Last12Weeks, Wednesday 2026-12-16 -> Monday 2026-09-28 to 2026-12-16
DateRange rangeOf(RangeChoice choice, QDate today, const std::optional<DateRange> &held);

} // namespace tessaron
