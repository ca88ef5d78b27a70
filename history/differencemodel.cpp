#include "history/differencemodel.h"

#include "board/designnames.h"
#include "engine/longtext.h"
#include "history/historytexts.h"
#include "overview/searchkey.h"
#include "prizes/cp932codec.h"

namespace tessaron {

namespace {

const QString None = QStringLiteral("－");

QString countText(const std::optional<quint8> &count)
{
    return count ? QString::number(*count) : None;
}

} // namespace

DifferenceModel::DifferenceModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

int DifferenceModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_differences.size());
}

int DifferenceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DifferenceModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const RecordDifference &shown = m_differences.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case DesignColumn:
            return designName(shown.design);
        case NameColumn:
            return startOf(m_names.at(index.row()));
        case KindColumn:
            return differenceName(shown.kind);
        case ThenColumn:
            return countText(shown.then);
        case NowColumn:
            return countText(shown.now);
        }
        break;
    case Qt::AccessibleTextRole:
        return rowText(index.row());
    case Qt::ToolTipRole:
        if (index.column() == NameColumn)
            return m_names.at(index.row());
        break;
    case Qt::DecorationRole:
        if (index.column() == DesignColumn)
            return m_pictures.of(shown.design);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == ThenColumn || index.column() == NowColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case SearchKeysRole:
        return m_keys.at(index.row());
    }
    return {};
}

QVariant DifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DesignColumn:
        return QStringLiteral("絵柄");
    case NameColumn:
        return QStringLiteral("景品名");
    case KindColumn:
        return QStringLiteral("違い");
    case ThenColumn:
        return QStringLiteral("その版");
    case NowColumn:
        return QStringLiteral("今");
    }
    return {};
}

void DifferenceModel::setDifferences(const QList<RecordDifference> &differences)
{
    beginResetModel();
    m_differences = differences;
    m_names.clear();
    m_keys.clear();
    for (const RecordDifference &difference : differences) {
        const QString name = Cp932Codec::decode(difference.name);
        m_names << name;
        m_keys << QStringList {searchKey(designName(difference.design)), searchKey(name)};
    }
    endResetModel();
}

QString DifferenceModel::rowText(int row) const
{
    const RecordDifference &shown = m_differences.at(row);
    // One arg() for all: a name may hold a "%1" of its own.
    return QStringLiteral("%1、%2、%3、%4 %5、%6 %7")
        .arg(designName(shown.design), m_names.at(row), differenceName(shown.kind),
             headerData(ThenColumn, Qt::Horizontal).toString(), countText(shown.then),
             headerData(NowColumn, Qt::Horizontal).toString(), countText(shown.now));
}

} // namespace tessaron
