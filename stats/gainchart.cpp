#include "stats/gainchart.h"

#include "stats/statstexts.h"
#include "widgets/fonts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QDir>
#include <QKeyEvent>
#include <QPalette>
#include <QSaveFile>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tessaron {

namespace {

constexpr int MostNamedBars = 31;
constexpr int PageStep = 7;

} // namespace

GainChart::GainChart(QWidget *parent)
    : QChartView(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("獲得数のグラフ"));
    setAccessibleDescription(
        QStringLiteral("左右の矢印キーで棒を移ると、その棒の数がグラフの下に出ます"));
    setRenderHint(QPainter::Antialiasing, false);

    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setBackgroundRoundness(0);
    m_bars = new QBarSet(QStringLiteral("獲得数"));
    m_bars->setColor(QColor(0x3b, 0x82, 0xc4));
    m_bars->setBorderColor(QColor(0x3b, 0x82, 0xc4));
    m_bars->setSelectedColor(palette().color(QPalette::Highlight).darker(130));
    m_series = new QBarSeries;
    m_series->setBarWidth(0.8);
    m_series->append(m_bars);
    chart->addSeries(m_series);

    const QFont font = interfaceFont();
    m_periods = new QBarCategoryAxis;
    m_periods->setLabelsFont(font);
    m_periods->setTitleFont(font);
    m_periods->setGridLineVisible(false);
    m_counts = new QValueAxis;
    m_counts->setLabelsFont(font);
    m_counts->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(m_periods, Qt::AlignBottom);
    chart->addAxis(m_counts, Qt::AlignLeft);
    m_series->attachAxis(m_periods);
    m_series->attachAxis(m_counts);
    setChart(chart);

    connect(m_series, &QBarSeries::hovered, this,
            [this](bool status, int index) { showHovered(status, index); });
}

void GainChart::setFigures(const QList<PeriodGains> &figures, GainPeriod period)
{
    m_figures = figures;
    m_period = period;
    m_chosen = -1;
    m_bars->deselectAllBars();

    QList<qreal> values;
    QStringList names;
    values.reserve(figures.size());
    names.reserve(figures.size());
    int least = 0;
    int most = 0;
    for (const PeriodGains &figure : figures) {
        values << figure.won;
        // Each name once: the axis keeps one bar for each.
        names << (figures.size() <= MostNamedBars ? periodLabel(figure, period)
                                                  : QString::number(names.size()));
        least = std::min(least, figure.won);
        most = std::max(most, figure.won);
    }
    m_bars->remove(0, m_bars->count());
    m_bars->append(values);
    m_periods->clear();
    m_periods->append(names);
    m_periods->setLabelsVisible(figures.size() <= MostNamedBars);
    m_periods->setTitleVisible(figures.size() > MostNamedBars);
    if (figures.size() > MostNamedBars) {
        m_periods->setTitleText(QStringLiteral("%1 〜 %2")
                                    .arg(periodName(figures.constFirst(), period),
                                         periodName(figures.constLast(), period)));
    }
    m_counts->setRange(least, std::max(most, 1));
    m_counts->applyNiceNumbers();
    // Whole numbers of prizes: a tick for each where few.
    m_counts->setTickType(QValueAxis::TicksDynamic);
    m_counts->setTickAnchor(0);
    m_counts->setTickInterval(std::max(1.0, std::ceil((m_counts->max() - m_counts->min()) / 5)));
}

void GainChart::chooseBar(int index)
{
    if (m_figures.isEmpty())
        return;
    index = std::clamp(index, 0, int(m_figures.size()) - 1);
    if (index == m_chosen)
        return;
    m_bars->deselectAllBars();
    m_bars->selectBar(index);
    m_chosen = index;
    emit barShown(index);
}

void GainChart::showHovered(bool status, int index)
{
    emit barShown(status ? index : m_chosen);
}

void GainChart::keyPressEvent(QKeyEvent *event)
{
    const int last = int(m_figures.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        chooseBar(m_chosen < 0 ? last : m_chosen - 1);
        break;
    case Qt::Key_Right:
        chooseBar(m_chosen < 0 ? last : m_chosen + 1);
        break;
    case Qt::Key_PageUp:
        chooseBar(m_chosen - PageStep);
        break;
    case Qt::Key_PageDown:
        chooseBar(m_chosen + PageStep);
        break;
    case Qt::Key_Home:
        chooseBar(0);
        break;
    case Qt::Key_End:
        chooseBar(last);
        break;
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void GainChart::focusInEvent(QFocusEvent *event)
{
    // The newest bar, where the keyboard comes to the chart without one chosen.
    if (m_chosen < 0)
        chooseBar(int(m_figures.size()) - 1);
    else
        emit barShown(m_chosen);
    QChartView::focusInEvent(event);
}

std::optional<QString> GainChart::saveImage(const QString &path)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && grab().save(&file, "PNG") && file.commit())
        return std::nullopt;
    return QStringLiteral("%1 に保存できませんでした（%2）")
        .arg(QDir::toNativeSeparators(path), file.errorString());
}

} // namespace tessaron
