#pragma once

#include "gains/gainentry.h"
#include "stats/gainfigures.h"
#include "stats/gainrange.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace tessaron {

class WorkThread;

class DesignGainsModel;
class GainChart;
class NoticeLabel;
class PeriodGainsModel;

// The window 統計: what the log of gains (獲得の記録) tells. A chart of the prizes won per day or
// per week (表示) over a range (期間: the last 30 days, 12 weeks or year, every day of the log, or
// the dates chosen in the two date boxes, which typing in also chooses); beside it the same figures
// as a table; under them what each design won over the range and in this run, with its picture.
// 「画像として保存…」 writes the chart as a PNG file. The window reads the entries from its
// source each time it opens and when told the log has changed; it keeps nothing between runs.
//
// Given the gains the kept versions tell (setVersionSource(), versiongains.h), it counts those
// made before the log's first entry too, on the bars in a paler blue and in the tables, and says
// so: 「記録を始める前の分は、保存された版の時刻から数えています」.
//
// Keyboard: the focus starts on the chart, where Left and Right step from bar to bar and the line
// under the chart tells the bar's numbers (pointing at a bar tells them too); Tab goes on to the
// table of the bars, the designs' table and the button, Escape closes the window. Screen readers
// hear the chart (獲得数のグラフ), both tables by name (日ごと・週ごとの獲得, 絵柄ごとの獲得),
// each row whole, and the line under the chart, which announces each bar it tells.
class StatsWindow : public QWidget
{
    Q_OBJECT
public:
    // Where the window gets the log's entries, oldest first or in any order.
    using GainSource = std::function<QList<GainEntry>()>;

    // runStart: when this run began; the entries since are its gains.
    StatsWindow(GainSource source, const QDateTime &runStart, QWidget *parent = nullptr);
    ~StatsWindow() override;

    // Shows the window or brings it to the front with the entries read anew, the focus on the
    // chart.
    void open();
    // The log has changed: read again while the window is shown, else as it opens.
    void gainsChanged();
    // Where the window gets the gains the kept versions tell; those before the log's first entry
    // count. The source reads files, so it is called beside the window, on a thread of the
    // window's own, once now and not again until it is given anew: the figures show the log's
    // entries at once and the versions' part when it has come (versionsRead()). Closing the
    // window stops a reading that runs between two versions (stopped()).
    void setVersionSource(GainSource versions);
    // Whether the window is going: a version source stops reading when it is.
    std::function<bool()> stopped() const;

    void choosePeriod(GainPeriod period);
    void chooseRange(RangeChoice choice);
    // The days chosen in the date boxes (日付を指定).
    void chooseDates(const DateRange &range);
    DateRange range() const;
    GainPeriod period() const;

    // Writes the chart as a PNG file at path; why not, in Japanese, if it could not.
    std::optional<QString> saveChart(const QString &path);

    GainChart *chart() const { return m_chart; }
    QTableView *periodTable() const { return m_periodTable; }
    QTableView *designTable() const { return m_designTable; }
    NoticeLabel *barLabel() const { return m_barLabel; }
    QLabel *runLabel() const { return m_runLabel; }
    QLabel *noteLabel() const { return m_note; }
    QLabel *versionNote() const { return m_versionNote; }
    QPushButton *saveButton() const { return m_save; }
    const PeriodGainsModel &periodFigures() const { return *m_periods; }
    const DesignGainsModel &designFigures() const { return *m_designs; }

signals:
    // The gains the versions tell have been read and are counted.
    void versionsRead();

private:
    void createControls();
    void createTables();
    void createKeys();
    void readGains();
    std::optional<DateRange> daysHeld() const;
    void rangeChosen(int index);
    void datesTyped();
    void showFigures();
    void showBar(int index);
    void saveChartAs();

    GainSource m_source;
    // The versions' gains as last read; the thread that reads them, and whether it is to stop.
    QList<GainEntry> m_versionGains;
    std::shared_ptr<std::atomic_bool> m_stopping = std::make_shared<std::atomic_bool>(false);
    std::unique_ptr<WorkThread> m_versionReader;
    QDateTime m_runStart;
    std::optional<GainFigures> m_figures;
    std::optional<GainFigures> m_versionFigures;
    PeriodGainsModel *m_periods = nullptr;
    DesignGainsModel *m_designs = nullptr;

    QComboBox *m_periodChoice = nullptr;
    QComboBox *m_rangeChoice = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QLabel *m_note = nullptr;
    QLabel *m_versionNote = nullptr;
    GainChart *m_chart = nullptr;
    NoticeLabel *m_barLabel = nullptr;
    QTableView *m_periodTable = nullptr;
    QTableView *m_designTable = nullptr;
    QLabel *m_runLabel = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace tessaron
