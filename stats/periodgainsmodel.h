#pragma once

#include "stats/gainfigures.h"

#include <QAbstractTableModel>

namespace tessaron {

// The bars of 統計 as rows, for the table beside the chart that screen readers read: the day or
// week, and what it won.
class PeriodGainsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { PeriodColumn, WonColumn, ColumnCount };

    explicit PeriodGainsModel(QObject *parent = nullptr);

    void setFigures(const QList<PeriodGains> &figures, GainPeriod period);
    const QList<PeriodGains> &figures() const { return m_figures; }
    GainPeriod period() const { return m_period; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<PeriodGains> m_figures;
    GainPeriod m_period = GainPeriod::Day;
};

} // namespace tessaron
