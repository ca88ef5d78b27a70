#pragma once

#include "stats/gainfigures.h"

#include <QString>

namespace tessaron {

// The names 統計 gives its figures.
//     day 2026-12-13               -> "2026/12/13（日）"
//     week of Monday 2026-12-07    -> "2026/12/07〜12/13"
QString periodName(const PeriodGains &figure, GainPeriod period);
// The short name under a bar: "12/13", or "12/07〜" for a week.
QString periodLabel(const PeriodGains &figure, GainPeriod period);
// What a bar tells when it is pointed at or reached by the keyboard:
//     "2026/12/13（日）: 5 個獲得", "2026/12/13（日）: 2 個取り消し" (below 0),
//     "2026/12/13（日）: 5 個獲得（保存された版から 3 個獲得）" (of it, what the kept versions
//     tell)
QString barText(const PeriodGains &figure, GainPeriod period);

} // namespace tessaron
