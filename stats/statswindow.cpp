/*
 * Builds the 統計 window and keeps its chart, its two tables and its labels in step with the chosen
 * period and range. readGains turns the log's entries, and the versions' gains from before the
 * log, into two GainFigures, then recounts through rangeChosen or showFigures. showFigures adds
 * the versions' figures into the log's bar by bar, feeds both models and the chart, and resets the
 * line under the chart. The range box and the date boxes drive each other under QSignalBlockers: a
 * choice writes its dates without their counting as typed, and typing a date switches the box to
 * 日付を指定. The chosen bar and the table's current row follow each other through showBar and
 * currentRowChanged.
 */
#include "stats/statswindow.h"

#include "designs/designnames.h"
#include "format/prizetable.h"
#include "stats/designgainsmodel.h"
#include "stats/gainchart.h"
#include "stats/periodgainsmodel.h"
#include "stats/statstexts.h"
#include "storage/workthread.h"
#include "widgets/commandbutton.h"
#include "widgets/fonts.h"
#include "widgets/label.h"
#include "widgets/programkeys.h"
#include "widgets/rowtable.h"
#include "widgets/savedialog.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace tessaron {

namespace {

// The choices of 期間, in the order of the box; the last is the dates typed.
constexpr RangeChoice RangeChoices[]
    = {RangeChoice::Last30Days, RangeChoice::Last12Weeks, RangeChoice::LastYear, RangeChoice::All};
// The index of 日付を指定, one past the RangeChoices; it holds only while the box lists those choices
// in the same order with that item last.
constexpr int DatesTypedIndex = std::size(RangeChoices);

int widthOf(const QWidget *widget, const QString &text)
{
    return widget->fontMetrics().horizontalAdvance(text) + 24;
}

QDateEdit *dateBox(const QString &name, QWidget *parent)
{
    auto *box = new QDateEdit(parent);
    box->setAccessibleName(name);
    box->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    box->setCalendarPopup(true);
    return box;
}

} // namespace

StatsWindow::StatsWindow(GainSource source, const QDateTime &runStart, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_source(std::move(source))
    , m_runStart(runStart)
{
    setWindowTitle(QStringLiteral("統計"));
    setFont(interfaceFont());
    // The main window alone decides when the program ends; it closes this one as it closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_periods = new PeriodGainsModel(this);
    m_designs = new DesignGainsModel(this);
    createControls();
    createKeys();
    resize(760, 600);
}

// A reading of the versions still running stops at the next version; the thread waits for it.
StatsWindow::~StatsWindow()
{
    // Only the shared flag is set; each stopped() function holds its own pointer to it, so a
    // reader can still read it after the window is gone.
    m_stopping->store(true);
}

void StatsWindow::createControls()
{
    m_periodChoice = new QComboBox(this);
    m_periodChoice->addItems({QStringLiteral("日ごと"), QStringLiteral("週ごと")});
    m_periodChoice->setAccessibleName(QStringLiteral("表示"));
    auto *periodLabel = new QLabel(QStringLiteral("表示(&P)"), this);
    periodLabel->setBuddy(m_periodChoice);
    connect(m_periodChoice, &QComboBox::currentIndexChanged, this, &StatsWindow::showFigures);

    m_rangeChoice = new QComboBox(this);
    m_rangeChoice->addItems({QStringLiteral("最近30日"), QStringLiteral("最近12週"),
                             QStringLiteral("最近1年"), QStringLiteral("すべて"),
                             QStringLiteral("日付を指定")});
    m_rangeChoice->setAccessibleName(QStringLiteral("期間"));
    auto *rangeLabel = new QLabel(QStringLiteral("期間(&R)"), this);
    rangeLabel->setBuddy(m_rangeChoice);
    connect(m_rangeChoice, &QComboBox::currentIndexChanged, this, &StatsWindow::rangeChosen);
    m_from = dateBox(QStringLiteral("開始日"), this);
    m_to = dateBox(QStringLiteral("終了日"), this);
    // Only edits reach datesTyped through these signals: code that sets both dates blocks them and
    // then calls datesTyped once itself.
    for (QDateEdit *box : {m_from, m_to})
        connect(box, &QDateEdit::dateChanged, this, &StatsWindow::datesTyped);

    m_note = new QLabel(
        QStringLiteral(
            "獲得の記録はまだありません。景品を加えたり数を増やしたりすると、ここに出ます。"),
        this);
    m_note->setWordWrap(true);
    m_note->hide();
    m_versionNote = new QLabel(
        QStringLiteral("記録を始める前の分は、保存された版の時刻から数えています"), this);
    m_versionNote->setWordWrap(true);
    m_versionNote->hide();
    m_chart = new GainChart(this);
    m_barLabel = new NoticeLabel(QString(), this);
    // The chart reports a bar only by its index; showBar looks up its text in the period model,
    // which holds the same figures in the same order.
    connect(m_chart, &GainChart::barShown, this, &StatsWindow::showBar);
    createTables();
    m_runLabel = new QLabel(this);
    m_save = new CommandButton(QStringLiteral("画像として保存…"), this);
    m_save->setAccessibleName(QStringLiteral("グラフを画像として保存"));
    connect(m_save, &QPushButton::clicked, this, &StatsWindow::saveChartAs);

    auto *choiceRow = new QHBoxLayout;
    choiceRow->addWidget(periodLabel);
    choiceRow->addWidget(m_periodChoice);
    choiceRow->addSpacing(12);
    choiceRow->addWidget(rangeLabel);
    choiceRow->addWidget(m_rangeChoice);
    choiceRow->addWidget(m_from);
    choiceRow->addWidget(new QLabel(QStringLiteral("〜"), this));
    choiceRow->addWidget(m_to);
    choiceRow->addStretch(1);
    auto *chartColumn = new QVBoxLayout;
    chartColumn->addWidget(m_chart, 1);
    chartColumn->addWidget(m_barLabel);
    auto *chartRow = new QHBoxLayout;
    chartRow->addLayout(chartColumn, 3);
    chartRow->addWidget(m_periodTable, 1);
    auto *designsLabel = new QLabel(QStringLiteral("絵柄ごとの獲得(&D)"), this);
    designsLabel->setBuddy(m_designTable);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_runLabel, 1);
    bottomRow->addWidget(m_save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choiceRow);
    layout->addWidget(m_note);
    layout->addWidget(m_versionNote);
    layout->addLayout(chartRow, 3);
    layout->addWidget(designsLabel);
    layout->addWidget(m_designTable, 2);
    layout->addLayout(bottomRow);

    QWidget::setTabOrder(m_periodChoice, m_rangeChoice);
    QWidget::setTabOrder(m_rangeChoice, m_from);
    QWidget::setTabOrder(m_from, m_to);
    QWidget::setTabOrder(m_to, m_chart);
    QWidget::setTabOrder(m_chart, m_periodTable);
    QWidget::setTabOrder(m_periodTable, m_designTable);
    QWidget::setTabOrder(m_designTable, m_save);
    // Fills the date boxes for the box's first choice before any gains are read; showFigures
    // returns at once then, as m_figures is still empty.
    rangeChosen(m_rangeChoice->currentIndex());
}

void StatsWindow::createTables()
{
    m_periodTable = rowTable(QStringLiteral("日ごと・週ごとの獲得"), this);
    m_periodTable->setModel(m_periods);
    m_periodTable->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView *periodHeader = m_periodTable->horizontalHeader();
    // Sized for the longest period name, a week's, in the form periodName gives.
    const int periodWidth = widthOf(this, QStringLiteral("0000/00/00〜00/00"));
    const int wonWidth = widthOf(this, QStringLiteral("獲得数"));
    periodHeader->resizeSection(PeriodGainsModel::PeriodColumn, periodWidth);
    periodHeader->resizeSection(PeriodGainsModel::WonColumn, wonWidth);
    periodHeader->setStretchLastSection(true);
    m_periodTable->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Both columns whole beside the scroll bar.
    m_periodTable->setMinimumWidth(periodWidth + wonWidth
                                   + style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                   + 2 * m_periodTable->frameWidth());
    // A row chosen in the table is the bar chosen in the chart, and the other way round.
    connect(m_periodTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Only a valid row chooses a bar; an invalid current index leaves the chart as it
                // is.
                if (current.isValid())
                    m_chart->chooseBar(current.row());
            });

    m_designTable = rowTable(QStringLiteral("絵柄ごとの獲得"), this);
    m_designTable->setModel(m_designs);
    m_designTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_designTable->setIconSize(QSize(DesignGainsModel::PictureSize, DesignGainsModel::PictureSize));
    m_designTable->verticalHeader()->setDefaultSectionSize(DesignGainsModel::PictureSize + 4);
    QHeaderView *header = m_designTable->horizontalHeader();
    int widestName = 0;
    // The design column starts as wide as a picture beside the widest design name, then stretches.
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design)
        widestName = std::max(widestName, widthOf(this, designName(design)));
    header->resizeSection(DesignGainsModel::DesignColumn,
                          DesignGainsModel::PictureSize + widestName);
    header->setSectionResizeMode(DesignGainsModel::DesignColumn, QHeaderView::Stretch);
    for (const int column : {DesignGainsModel::RangeColumn, DesignGainsModel::RunColumn})
        header->resizeSection(column, widthOf(this, QStringLiteral("この起動")));
}

void StatsWindow::createKeys()
{
    QAction *close = keyAction(ProgramKey::CloseWindow, this);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

void StatsWindow::open()
{
    readGains();
    show();
    raise();
    activateWindow();
    // The focus is set after activation, so the arrow keys step through the bars at once.
    m_chart->setFocus(Qt::ShortcutFocusReason);
}

void StatsWindow::gainsChanged()
{
    // A hidden window reads nothing now; open() reads anew each time it shows the window.
    if (isVisible())
        readGains();
}

void StatsWindow::setVersionSource(GainSource versions)
{
    // One worker thread is made on first use and kept; a later source runs on it too.
    if (!m_versionReader)
        m_versionReader = std::make_unique<WorkThread>(QStringLiteral("version gains"));
    // The list read replaces the last one whole; the figures are then recounted as for a change in
    // the log, and versionsRead is emitted afterwards.
    m_versionReader->run(std::move(versions), [this](const QList<GainEntry> &gains) {
        m_versionGains = gains;
        gainsChanged();
        emit versionsRead();
    });
}

std::function<bool()> StatsWindow::stopped() const
{
    // The function holds the shared flag, not the window, so a reader can call it after the window
    // is destroyed, and it then gets true.
    return [stopping = m_stopping] { return stopping->load(); };
}

void StatsWindow::readGains()
{
    const QList<GainEntry> entries = m_source ? m_source() : QList<GainEntry>();
    m_figures.emplace(entries);
    const bool logHeldEntries = !entries.isEmpty();
    // Of the versions' gains, those made before the log began: the log tells the rest.
    QList<GainEntry> beforeTheLog = m_versionGains;
    if (logHeldEntries) {
        // The earliest entry is searched for, not the first, since the source may give entries in
        // any order.
        const QDateTime logBegan
            = std::min_element(entries.cbegin(), entries.cend(),
                               [](const GainEntry &one, const GainEntry &other) {
                                   return one.when < other.when;
                               })
                  ->when;
        // A version gain at the log's first instant or later is dropped, as the log counts it:
        // with the log beginning at 12/10 09:00, a gain at 08:59 stays and one at 09:00 goes.
        beforeTheLog.removeIf([&logBegan](const GainEntry &gain) { return gain.when >= logBegan; });
    }
    m_versionFigures.emplace(beforeTheLog);
    // The note tells of an empty log even when the versions hold gains.
    m_note->setVisible(!logHeldEntries);
    // A range of the log's own days follows the log.
    if (m_rangeChoice->currentIndex() != DatesTypedIndex)
        rangeChosen(m_rangeChoice->currentIndex());
    else
        showFigures();
}

void StatsWindow::choosePeriod(GainPeriod period)
{
    // Index 0 is 日ごと and 1 is 週ごと, as createControls adds them; the change reaches showFigures
    // through the box's signal.
    m_periodChoice->setCurrentIndex(period == GainPeriod::Day ? 0 : 1);
}

GainPeriod StatsWindow::period() const
{
    return m_periodChoice->currentIndex() == 0 ? GainPeriod::Day : GainPeriod::Week;
}

void StatsWindow::chooseRange(RangeChoice choice)
{
    // Every RangeChoice is in the array, so at never reaches the end; QComboBox emits no signal
    // when the index is already current, and then nothing is recounted.
    const auto at = std::find(std::begin(RangeChoices), std::end(RangeChoices), choice);
    m_rangeChoice->setCurrentIndex(int(at - std::begin(RangeChoices)));
}

void StatsWindow::chooseDates(const DateRange &range)
{
    {
        // Blocked so that both dates are in place before datesTyped runs, once.
        const QSignalBlocker fromBlocker(m_from);
        const QSignalBlocker toBlocker(m_to);
        m_from->setDate(range.first);
        m_to->setDate(range.last);
    }
    // Called directly, so 日付を指定 is chosen and the figures are shown as for typed dates.
    datesTyped();
}

DateRange StatsWindow::range() const
{
    return {m_from->date(), m_to->date()};
}

// The days of the log's entries and of the versions' gains before it.
std::optional<DateRange> StatsWindow::daysHeld() const
{
    std::optional<DateRange> held = m_figures ? m_figures->daysHeld() : std::nullopt;
    const std::optional<DateRange> versions
        = m_versionFigures ? m_versionFigures->daysHeld() : std::nullopt;
    // Without the log's days the versions' days stand alone; with both, the span runs from the
    // earlier first day to the later last one.
    if (!held)
        return versions;
    if (versions)
        held = DateRange {std::min(held->first, versions->first),
                          std::max(held->last, versions->last)};
    return held;
}

// A choice of the box shows its days in the date boxes.
void StatsWindow::rangeChosen(int index)
{
    // Only the four choices compute dates; 日付を指定 keeps what the boxes hold.
    if (index < DatesTypedIndex) {
        // Today is read at each call, so a window left open past midnight moves its range at the
        // next recount.
        const DateRange range = rangeOf(RangeChoices[index], QDate::currentDate(), daysHeld());
        // Blocked so that writing the dates does not reach datesTyped, which would switch the box
        // to 日付を指定.
        const QSignalBlocker fromBlocker(m_from);
        const QSignalBlocker toBlocker(m_to);
        m_from->setDate(range.first);
        m_to->setDate(range.last);
    }
    showFigures();
}

void StatsWindow::datesTyped()
{
    // The earlier date first, whichever box was typed in.
    if (m_from->date() > m_to->date()) {
        const QSignalBlocker toBlocker(m_to);
        // Only the end date moves: 12/20 to 12/15 becomes 12/20 to 12/20.
        m_to->setDate(m_from->date());
    }
    if (m_rangeChoice->currentIndex() != DatesTypedIndex) {
        // Blocked so that showFigures runs once, below, and not also through rangeChosen.
        const QSignalBlocker rangeBlocker(m_rangeChoice);
        m_rangeChoice->setCurrentIndex(DatesTypedIndex);
    }
    showFigures();
}

void StatsWindow::showFigures()
{
    // m_versionFigures is set together with m_figures, so this one check covers both.
    if (!m_figures)
        return;
    const DateRange days = range();
    QList<PeriodGains> figures = m_figures->perPeriod(period(), days);
    // Same period and days, so both lists hold the same bars in the same order and add up index by
    // index.
    const QList<PeriodGains> fromVersions = m_versionFigures->perPeriod(period(), days);
    bool versionsTell = false;
    for (int bar = 0; bar < figures.size(); ++bar) {
        // fromVersions keeps the versions' part for the paler bar and the text, and won becomes
        // the whole: 5 from the log and 3 from the versions give won 8 and fromVersions 3.
        figures[bar].fromVersions = fromVersions.at(bar).won;
        figures[bar].won += fromVersions.at(bar).won;
        versionsTell = versionsTell || fromVersions.at(bar).won != 0;
    }
    m_versionNote->setVisible(versionsTell);
    m_periods->setFigures(figures, period());
    m_chart->setFigures(figures, period());
    // The versions tell of the time before the log, never of this run.
    const DesignGains thisRun = m_figures->since(m_runStart);
    // The versions' totals per design are added in over the range, as on the bars, so the designs'
    // table agrees with the chart.
    DesignGains overRange = m_figures->perDesign(days);
    const DesignGains versionsOverRange = m_versionFigures->perDesign(days);
    for (size_t design = 0; design < overRange.size(); ++design)
        overRange[design] += versionsOverRange[design];
    m_designs->setFigures(overRange, thisRun);
    int runWon = 0;
    for (const int won : thisRun)
        runWon += won;
    m_runLabel->setText(QStringLiteral("この起動での獲得: %1 個").arg(runWon));
    // Resets the line under the chart to its hint, since the bars it told of may have changed.
    showBar(-1);
}

void StatsWindow::showBar(int index)
{
    const QList<PeriodGains> &figures = m_periods->figures();
    // An index of -1, or one past the bars now held, shows the hint instead.
    if (index < 0 || index >= figures.size()) {
        m_barLabel->setText(
            QStringLiteral("棒を指すか、グラフで左右の矢印キーを押すと、その数がここに出ます"));
        return;
    }
    m_barLabel->announce(barText(figures.at(index), period()));
    // The table follows only the chart's chosen bar, not one merely pointed at; the row check
    // skips the case where the table's own row change chose this bar.
    if (index == m_chart->chosenBar() && m_periodTable->currentIndex().row() != index) {
        m_periodTable->setCurrentIndex(m_periods->index(index, PeriodGainsModel::PeriodColumn));
        m_periodTable->scrollTo(m_periodTable->currentIndex());
    }
}

void StatsWindow::saveChartAs()
{
    const std::optional<QString> path = askWhereToSave(
        this, QStringLiteral("画像として保存"), QStandardPaths::PicturesLocation,
        QStringLiteral("統計.png"), QStringLiteral("PNG 画像 (*.png)"), QStringLiteral("png"));
    if (!path)
        return;
    // saveChart returns a message only when it fails; on success nothing is shown.
    if (const auto failure = saveChart(*path))
        QMessageBox::warning(this, windowTitle(), *failure);
}

std::optional<QString> StatsWindow::saveChart(const QString &path)
{
    return m_chart->saveImage(path);
}

} // namespace tessaron
