#pragma once

#include "stats/gainfigures.h"

#include <QChartView>

#include <optional>

class QStackedBarSeries;
class QBarSet;
class QCategoryAxis;
class QValueAxis;

namespace tessaron {

// The bars of 統計: what each day or week of the range won, one bar each, below the line where it
// took back more than it won. The bar the pointer rests on, or the one the keyboard has chosen
// (Left and Right step, Home and End go to the first and the last, Page Up and Page Down step by
// seven), is told by barShown(); the chosen one is drawn in another colour. What the kept versions
// tell of the time before the log began stands on a bar in a paler blue. A few bars are named
// under the axis, the newest always, and the axis's title tells the range's first and last days.
class GainChart : public QChartView
{
    Q_OBJECT
public:
    explicit GainChart(QWidget *parent = nullptr);

    void setFigures(const QList<PeriodGains> &figures, GainPeriod period);
    int barCount() const { return int(m_figures.size()); }
    // The heights drawn: the log's part and the versions' part of each bar.
    QBarSet &logBars() const { return *m_bars; }
    QBarSet &versionBars() const { return *m_versionBars; }
    // The bar the keyboard has chosen, -1 before one is.
    int chosenBar() const { return m_chosen; }
    void chooseBar(int index);

    // Writes the chart as it is drawn, at the screen's pixel ratio, as a PNG file at path, whole
    // or not at all; why not, in Japanese, if it could not.
    std::optional<QString> saveImage(const QString &path);

signals:
    // A bar pointed at or chosen; -1 once the pointer leaves the bars and none is chosen.
    void barShown(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void nameBars();
    void showHovered(bool status, int index);

    QList<PeriodGains> m_figures;
    GainPeriod m_period = GainPeriod::Day;
    int m_chosen = -1;
    QStackedBarSeries *m_series = nullptr;
    // What the log tells, and on it what the kept versions tell of the time before the log.
    QBarSet *m_bars = nullptr;
    QBarSet *m_versionBars = nullptr;
    QCategoryAxis *m_periods = nullptr;
    QValueAxis *m_counts = nullptr;
};

} // namespace tessaron
