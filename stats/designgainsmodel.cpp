/*
 * Qt table model of what each design gained, with a row only for designs whose range or run figure
 * is nonzero. setFigures stores both figure lists and rebuilds the row-to-design list m_designs
 * inside a model reset; data() and designNameOf map a row to its design through that list.
 */
#include "stats/designgainsmodel.h"

#include "designs/designnames.h"
#include "format/prizetable.h"

namespace tessaron {

DesignGainsModel::DesignGainsModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void DesignGainsModel::setFigures(const DesignGains &overRange, const DesignGains &thisRun)
{
    beginResetModel();
    m_overRange = overRange;
    m_thisRun = thisRun;
    m_designs.clear();
    // Both lists are read at the same index up to overRange's size. Example: overRange {0, 2, 0}
    // and thisRun {0, 0, -1} give rows for designs 1 and 2; a negative figure, prizes taken back,
    // still makes a row.
    for (int design = 0; design < int(overRange.size()); ++design) {
        if (overRange.at(design) != 0 || thisRun.at(design) != 0)
            m_designs << design;
    }
    endResetModel();
}

int DesignGainsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_designs.size());
}

int DesignGainsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

// The log numbers the prize designs from 0, the prize table from its first design on.
QString DesignGainsModel::designNameOf(int row) const
{
    // Example: a row holding design 3 shows designName(PrizeTable::FirstDesign + 3).
    return designName(PrizeTable::FirstDesign + m_designs.at(row));
}

QVariant DesignGainsModel::data(const QModelIndex &index, int role) const
{
    // Guards rows past m_designs, which a view may still ask for.
    if (!index.isValid() || index.row() >= m_designs.size())
        return {};
    const int design = m_designs.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == DesignColumn)
            return designNameOf(index.row());
        // Any column other than the design and range columns shows this run's figure.
        return index.column() == RangeColumn ? m_overRange.at(design) : m_thisRun.at(design);
    case Qt::DecorationRole:
        if (index.column() == DesignColumn)
            return m_pictures.of(PrizeTable::FirstDesign + design);
        return {};
    case Qt::AccessibleTextRole:
        // Gives one spoken line with all three values for every column of the row.
        return QStringLiteral("%1: 期間中 %2 個、この起動で %3 個")
            .arg(designNameOf(index.row()))
            .arg(m_overRange.at(design))
            .arg(m_thisRun.at(design));
    case Qt::TextAlignmentRole:
        if (index.column() != DesignColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return {};
    }
}

QVariant DesignGainsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DesignColumn:
        return QStringLiteral("絵柄");
    case RangeColumn:
        return QStringLiteral("期間中");
    default:
        // Covers RunColumn and any other section.
        return QStringLiteral("この起動");
    }
}

} // namespace tessaron
