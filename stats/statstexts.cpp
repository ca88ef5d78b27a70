/*
 * Formats a day or week as the texts the chart, the table and the line under the chart show. Each
 * function reads the figure's start date; barText also reads its counts.
 */
#include "stats/statstexts.h"

#include <array>

namespace tessaron {

QString periodName(const PeriodGains &figure, GainPeriod period)
{
    if (period == GainPeriod::Week) {
        return QStringLiteral("%1〜%2").arg(
            figure.start.toString(QStringLiteral("yyyy/MM/dd")),
            figure.start.addDays(6).toString(QStringLiteral("MM/dd")));
    }
    // Indexed by dayOfWeek() - 1, since Qt counts Monday as 1 and Sunday as 7, so 2026-12-13 gives
    // 日.
    static const std::array<QString, 7> weekdays {
        QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"), QStringLiteral("木"),
        QStringLiteral("金"), QStringLiteral("土"), QStringLiteral("日")};
    return QStringLiteral("%1（%2）")
        .arg(figure.start.toString(QStringLiteral("yyyy/MM/dd")),
             weekdays.at(figure.start.dayOfWeek() - 1));
}

QString periodLabel(const PeriodGains &figure, GainPeriod period)
{
    const QString day = figure.start.toString(QStringLiteral("MM/dd"));
    return period == GainPeriod::Week ? day + QStringLiteral("〜") : day;
}

namespace {

// "5 個獲得", "2 個取り消し"
QString wonText(int won)
{
    return won < 0 ? QStringLiteral("%1 個取り消し").arg(-won)
                   : QStringLiteral("%1 個獲得").arg(won);
}

} // namespace

QString barText(const PeriodGains &figure, GainPeriod period)
{
    const QString told
        = QStringLiteral("%1: %2").arg(periodName(figure, period), wonText(figure.won));
    if (figure.fromVersions == 0)
        return told;
    // The versions' part is named only when it is not zero, in the same wording as the whole, so
    // below 0 it reads as 取り消し.
    return told + QStringLiteral("（保存された版から %1）").arg(wonText(figure.fromVersions));
}

} // namespace tessaron
