#include "overview/prizelistmodel.h"

#include "designs/designnames.h"
#include "designs/searchkey.h"
#include "widgets/longtext.h"

#include <algorithm>

namespace tessaron {

namespace {

// Two rows show the same when design, name and count are the same; the slot is not shown, and a
// removal before a row moves it to the slot before.
bool showSame(const NamedPrize &one, const NamedPrize &other)
{
    return one.design == other.design && one.count == other.count && one.name == other.name;
}

QString nameKey(const NamedPrize &prize)
{
    return searchKey(prize.name);
}

} // namespace

PrizeListModel::PrizeListModel(const PrizeTable &table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
    , m_prizes(namedPrizes(table))
{
    for (const NamedPrize &prize : std::as_const(m_prizes))
        m_nameKeys.append(nameKey(prize));
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design)
        m_designKeys.at(design - PrizeTable::FirstDesign) = searchKey(designName(design));
}

int PrizeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_prizes.size());
}

int PrizeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PrizeListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const NamedPrize &shown = m_prizes.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case DesignColumn:
            return designName(shown.design);
        case NameColumn:
            return startOf(shown.name);
        case CountColumn:
            return int(shown.count);
        }
        break;
    case Qt::AccessibleTextRole:
        return rowText(shown);
    case Qt::ToolTipRole:
        // A long name is elided in its column.
        if (index.column() == NameColumn)
            return shown.name;
        break;
    case Qt::DecorationRole:
        if (index.column() == DesignColumn)
            return m_pictures.of(shown.design);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == CountColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case SearchKeysRole:
        return QStringList {m_designKeys.at(shown.design - PrizeTable::FirstDesign),
                            m_nameKeys.at(index.row())};
    }
    return {};
}

QVariant PrizeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DesignColumn:
        return QStringLiteral("絵柄");
    case NameColumn:
        return QStringLiteral("景品名");
    case CountColumn:
        return QStringLiteral("獲得数");
    }
    return {};
}

QString PrizeListModel::rowText(const NamedPrize &prize) const
{
    // One arg() for all: a name may hold a "%1" of its own.
    return QStringLiteral("%1、%2、%3 %4")
        .arg(designName(prize.design), prize.name,
             headerData(CountColumn, Qt::Horizontal).toString(), QString::number(prize.count));
}

void PrizeListModel::refresh()
{
    const QList<NamedPrize> now = namedPrizes(m_table);
    // What changed lies between the rows that show the same from the start and from the end.
    int first = 0;
    int oldEnd = int(m_prizes.size());
    int newEnd = int(now.size());
    while (first < oldEnd && first < newEnd && showSame(m_prizes.at(first), now.at(first)))
        ++first;
    while (oldEnd > first && newEnd > first
           && showSame(m_prizes.at(oldEnd - 1), now.at(newEnd - 1))) {
        --oldEnd;
        --newEnd;
    }
    // The rows after the change show the same, but a removal or an insertion before them has moved
    // them to other slots. Their slots are brought up to date first, silently, since a view's
    // order of them stays the same: the list keeps its order.
    for (int row = oldEnd; row < m_prizes.size(); ++row)
        m_prizes[row].slot = now.at(row - oldEnd + newEnd).slot;
    const int changed = std::min(oldEnd, newEnd) - first;
    const int afterChanged = first + changed;
    if (oldEnd > afterChanged) {
        beginRemoveRows({}, afterChanged, oldEnd - 1);
        m_prizes.remove(afterChanged, oldEnd - afterChanged);
        m_nameKeys.remove(afterChanged, oldEnd - afterChanged);
        endRemoveRows();
    }
    if (newEnd > afterChanged) {
        beginInsertRows({}, afterChanged, newEnd - 1);
        for (int row = afterChanged; row < newEnd; ++row) {
            m_prizes.insert(row, now.at(row));
            m_nameKeys.insert(row, nameKey(now.at(row)));
        }
        endInsertRows();
    }
    for (int row = first; row < afterChanged; ++row) {
        m_prizes[row] = now.at(row);
        m_nameKeys[row] = nameKey(now.at(row));
    }
    if (changed > 0)
        emit dataChanged(index(first, 0), index(afterChanged - 1, ColumnCount - 1));
}

} // namespace tessaron
