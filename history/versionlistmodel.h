#pragma once

#include "storage/keptversion.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

namespace tessaron {

class PrizeTable;

// The kept versions of the prize file, newest first, one row each: when it was kept, its kind in
// Japanese and what differs from today's records ("追加 3・削除 1・獲得数 2"). A version's
// differences are worked out when its row is first drawn, and again once today's records change,
// so that a window of many versions opens as fast as one of few. Screen readers hear a row whole,
// whichever of its cells has the focus: "2026/12/13 10:15:00、変更前、追加 3・削除 1".
class VersionListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { TimeColumn, KindColumn, DifferenceColumn, ColumnCount };

    explicit VersionListModel(const PrizeTable &today, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setVersions(const QList<KeptVersion> &versions);
    const KeptVersion &version(int row) const { return m_versions.at(row); }
    // The row of the version kept at path; -1 for none.
    int rowOf(const QString &path) const;

    // Today's records have changed: what differs is worked out anew.
    void todayChanged();

private:
    QString summary(int row) const;
    QString rowText(int row) const;

    const PrizeTable &m_today;
    QList<KeptVersion> m_versions;
    // By row, once worked out; the tables they were worked out of are not kept, which may be
    // large.
    mutable QHash<int, QString> m_summaries;
};

} // namespace tessaron
