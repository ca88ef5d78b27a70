/*
 * Draws one stacked bar per period, the part logged and the part brought in from saved versions,
 * over a category axis that names a few bars and a count axis fitted to the stacks. setFigures
 * replaces the data, clears the chosen bar and calls nameBars for the labels. Arrow, page, Home
 * and End keys, focus and hover choose or show a bar and emit barShown with its index, or -1 while
 * none is chosen. saveImage writes the widget as a PNG.
 */
#include "stats/gainchart.h"

#include "stats/statstexts.h"
#include "widgets/fonts.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QDir>
#include <QKeyEvent>
#include <QSaveFile>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace tessaron {

namespace {

// Bars named under the axis, at most; every bar, every second one, every week's and so on.
constexpr int MostNames = 8;
// Bars between names. nameBars takes the first step with count <= step * MostNames, and 364 for
// anything larger; for 30 bars, 8 and 16 are too few and 4 * 8 = 32 fits, so every fourth bar is
// named.
constexpr int NameSteps[] = {1, 2, 4, 7, 14, 28, 56, 91, 182, 364};
// PageUp and PageDown move by this many bars.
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
    // Room on the right for the name under the newest bar.
    chart->setMargins(QMargins(4, 4, 16, 4));
    chart->setBackgroundRoundness(0);
    m_bars = new QBarSet(QStringLiteral("獲得数"));
    m_bars->setColor(QColor(0x3b, 0x82, 0xc4));
    m_bars->setBorderColor(QColor(0x3b, 0x82, 0xc4));
    // The chosen bar in another hue, not only another shade.
    m_bars->setSelectedColor(QColor(0xe0, 0x7b, 0x1f));
    m_versionBars = new QBarSet(QStringLiteral("保存された版から"));
    m_versionBars->setColor(QColor(0xa6, 0xc8, 0xe8));
    m_versionBars->setBorderColor(QColor(0x3b, 0x82, 0xc4));
    m_versionBars->setSelectedColor(QColor(0xf2, 0xb2, 0x75));
    m_series = new QStackedBarSeries;
    m_series->setBarWidth(0.8);
    m_series->append(m_bars);
    m_series->append(m_versionBars);
    chart->addSeries(m_series);

    const QFont font = interfaceFont();
    m_periods = new QCategoryAxis;
    m_periods->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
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
    // The view made a chart of its own, which it lets go of, undeleted, when given another.
    QChart *made = this->chart();
    // The chart takes the series and axes; the old chart is deleted here because setChart does not
    // delete it.
    setChart(chart);
    delete made;

    // The series reports hovering over a bar of either set by the bar's index; leaving it returns
    // to the chosen bar.
    connect(m_series, &QStackedBarSeries::hovered, this,
            [this](bool status, int index) { showHovered(status, index); });
}

void GainChart::setFigures(const QList<PeriodGains> &figures, GainPeriod period)
{
    m_figures = figures;
    m_period = period;
    m_chosen = -1;
    m_bars->deselectAllBars();
    m_versionBars->deselectAllBars();

    QList<qreal> logged;
    QList<qreal> fromVersions;
    logged.reserve(figures.size());
    fromVersions.reserve(figures.size());
    int least = 0;
    int most = 0;
    for (const PeriodGains &figure : figures) {
        // The logged part is what was won minus what came from versions, so the two parts of a
        // stack add up to won.
        logged << figure.won - figure.fromVersions;
        fromVersions << figure.fromVersions;
        // A stack reaches as far as its parts of one sign.
        const int ups
            = std::max(0, figure.won - figure.fromVersions) + std::max(0, figure.fromVersions);
        const int downs
            = std::min(0, figure.won - figure.fromVersions) + std::min(0, figure.fromVersions);
        least = std::min(least, downs);
        most = std::max(most, ups);
    }
    // Empties each set before refilling it.
    m_bars->remove(0, m_bars->count());
    m_bars->append(logged);
    m_versionBars->remove(0, m_versionBars->count());
    m_versionBars->append(fromVersions);
    nameBars();
    // At least 1 at the top, so an all-zero chart still has a range of 0 to 1.
    m_counts->setRange(least, std::max(most, 1));
    m_counts->applyNiceNumbers();
    // Whole numbers of prizes: a tick for each where few.
    m_counts->setTickType(QValueAxis::TicksDynamic);
    m_counts->setTickAnchor(0);
    // Roughly five ticks, never closer than 1 apart: if the axis ends up from 0 to 12, 12 / 5 =
    // 2.4 rounds to a tick every 3.
    m_counts->setTickInterval(std::max(1.0, std::ceil((m_counts->max() - m_counts->min()) / 5)));
}

// A name under the newest bar and under every step-th before it, a few in all; the range in the
// axis's title, with its years.
void GainChart::nameBars()
{
    // categoriesLabels returns a list, so removing labels from the axis does not disturb the loop.
    for (const QString &name : m_periods->categoriesLabels())
        m_periods->remove(name);
    const int count = int(m_figures.size());
    // Bar i sits at i and spans i - 0.5 to i + 0.5; with no bars the range still spans one empty
    // place.
    m_periods->setStartValue(-0.5);
    m_periods->setRange(-0.5, std::max(count, 1) - 0.5);
    if (count == 0) {
        m_periods->setTitleText(QString());
        return;
    }
    // The search stops before the last step, so when none fits, find_if returns the last one.
    const int *step = std::find_if(std::begin(NameSteps), std::end(NameSteps) - 1,
                                   [count](int each) { return count <= each * MostNames; });
    QList<int> named;
    // Counting back from the newest bar keeps it named; for 30 bars with step 4 this names 29, 25,
    // … 1, eight bars.
    for (int bar = count - 1; bar >= 0; bar -= *step)
        named.prepend(bar);
    for (const int bar : std::as_const(named))
        m_periods->append(periodLabel(m_figures.at(bar), m_period), bar);
    // A weekly bar's period ends six days after its start.
    const QDate lastDay = m_period == GainPeriod::Day ? m_figures.constLast().start
                                                      : m_figures.constLast().start.addDays(6);
    m_periods->setTitleText(
        QStringLiteral("%1 〜 %2")
            .arg(m_figures.constFirst().start.toString(QStringLiteral("yyyy/MM/dd")),
                 lastDay.toString(QStringLiteral("yyyy/MM/dd"))));
}

void GainChart::chooseBar(int index)
{
    if (m_figures.isEmpty())
        return;
    // Out-of-range moves stop at an end: PageUp from bar 3 asks for -4 and gets 0.
    index = std::clamp(index, 0, int(m_figures.size()) - 1);
    // Choosing the bar already chosen emits nothing.
    if (index == m_chosen)
        return;
    for (QBarSet *bars : {m_bars, m_versionBars}) {
        bars->deselectAllBars();
        bars->selectBar(index);
    }
    m_chosen = index;
    emit barShown(index);
}

void GainChart::showHovered(bool status, int index)
{
    // While not hovering, the chosen bar, or -1 when none is, is shown.
    emit barShown(status ? index : m_chosen);
}

void GainChart::keyPressEvent(QKeyEvent *event)
{
    const int last = int(m_figures.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Left:
        // With no bar chosen, either arrow starts at the newest bar.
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
        // Other keys go to the chart view and are not accepted here.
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
    // QSaveFile replaces the file at path only on commit, so a failed grab or write leaves an
    // existing file as it was.
    if (file.open(QIODevice::WriteOnly) && grab().save(&file, "PNG") && file.commit())
        return std::nullopt;
    return QStringLiteral("%1 に保存できませんでした（%2）")
        .arg(QDir::toNativeSeparators(path), file.errorString());
}

} // namespace tessaron
