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

QString barText(const PeriodGains &figure, GainPeriod period)
{
    if (figure.won < 0)
        return QStringLiteral("%1: %2 個取り消し").arg(periodName(figure, period)).arg(-figure.won);
    return QStringLiteral("%1: %2 個獲得").arg(periodName(figure, period)).arg(figure.won);
}

} // namespace tessaron
