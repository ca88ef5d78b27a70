#include "history/versionlistmodel.h"

#include "format/recorddifferences.h"
#include "history/historytexts.h"

namespace tessaron {

VersionListModel::VersionListModel(const PrizeTable &today, QObject *parent)
    : QAbstractTableModel(parent)
    , m_today(today)
{ }

int VersionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_versions.size());
}

int VersionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VersionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const KeptVersion &version = m_versions.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case TimeColumn:
            return version.time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        case KindColumn:
            return kindName(version.kind);
        case DifferenceColumn:
            return summary(index.row());
        }
        break;
    case Qt::AccessibleTextRole:
        return rowText(index.row());
    case Qt::ToolTipRole:
        return version.path;
    }
    return {};
}

QVariant VersionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return QStringLiteral("日時");
    case KindColumn:
        return QStringLiteral("種類");
    case DifferenceColumn:
        return QStringLiteral("今との違い");
    }
    return {};
}

void VersionListModel::setVersions(const QList<KeptVersion> &versions)
{
    beginResetModel();
    m_versions = versions;
    m_summaries.clear();
    endResetModel();
}

int VersionListModel::rowOf(const QString &path) const
{
    for (int row = 0; row < m_versions.size(); ++row) {
        if (m_versions.at(row).path == path)
            return row;
    }
    return -1;
}

void VersionListModel::todayChanged()
{
    m_summaries.clear();
    if (!m_versions.isEmpty())
        emit dataChanged(index(0, DifferenceColumn), index(rowCount() - 1, DifferenceColumn));
}

QString VersionListModel::summary(int row) const
{
    auto known = m_summaries.constFind(row);
    if (known != m_summaries.constEnd())
        return *known;
    const auto table = m_versions.at(row).read();
    const QString summary = table ? differenceSummary(DifferenceCount(*table, m_today))
                                  : QStringLiteral("読めません");
    m_summaries.insert(row, summary);
    return summary;
}

QString VersionListModel::rowText(int row) const
{
    QStringList cells;
    for (int column = 0; column < ColumnCount; ++column)
        cells << index(row, column).data().toString();
    return cells.join(QStringLiteral("、"));
}

} // namespace tessaron
