/*
 * Serves the figures given to setFigures as a two-column table, one row per bar: the period's name
 * and what it won. setFigures resets the model, so views reload the rows and also the header,
 * whose first title follows the period.
 */
#include "stats/periodgainsmodel.h"

#include "stats/statstexts.h"

namespace tessaron {

PeriodGainsModel::PeriodGainsModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void PeriodGainsModel::setFigures(const QList<PeriodGains> &figures, GainPeriod period)
{
    beginResetModel();
    m_figures = figures;
    m_period = period;
    endResetModel();
}

int PeriodGainsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_figures.size());
}

int PeriodGainsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PeriodGainsModel::data(const QModelIndex &index, int role) const
{
    // Keeps at() within m_figures for a row past the end.
    if (!index.isValid() || index.row() >= m_figures.size())
        return {};
    const PeriodGains &figure = m_figures.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == PeriodColumn)
            return periodName(figure, m_period);
        // won already holds the versions' part when the window has added it, so this is the bar's
        // whole height, below 0 on a day that took back more than it won.
        return figure.won;
    case Qt::AccessibleTextRole:
        // The whole row wherever the reader is in it.
        return barText(figure, m_period);
    case Qt::TextAlignmentRole:
        if (index.column() == WonColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant PeriodGainsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == PeriodColumn)
        return m_period == GainPeriod::Day ? QStringLiteral("日") : QStringLiteral("週");
    return QStringLiteral("獲得数");
}

} // namespace tessaron
