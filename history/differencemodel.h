#pragma once

#include "designs/designicons.h"
#include "designs/searchkeysfilter.h"
#include "format/recorddifferences.h"

#include <QAbstractTableModel>
#include <QList>

namespace tessaron {

// The differences between a kept version and today's records, one row each (recordDifferences):
// the design (its picture and name), the prize name, what differs (追加, 削除, 獲得数), the count
// in the version and today (an empty cell where one has no such prize). A long name shows its
// start, and whole in its tooltip. Screen readers hear a row whole:
//     "剣、Ruby、削除、その版 3、今 なし"
class DifferenceModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DesignColumn, NameColumn, KindColumn, ThenColumn, NowColumn, ColumnCount };
    enum Role {
        // The search keys of a row (searchKey), design name and prize name, as a QStringList.
        SearchKeysRole = SearchKeysFilter::SearchKeysRole,
    };
    static constexpr int PictureSize = 32;

    explicit DifferenceModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setDifferences(const QList<RecordDifference> &differences);
    // Those of design alone, in the place of the design's rows.
    void setDifferencesOf(int design, const QList<RecordDifference> &differences);
    const QList<RecordDifference> &differences() const { return m_differences; }
    const RecordDifference &difference(int row) const { return m_differences.at(row); }

private:
    QString rowText(int row) const;
    static QStringList keysOf(const RecordDifference &difference);
    static QStringList keptKeysOf(const RecordDifference &difference);

    QList<RecordDifference> m_differences;
    // By row: the search keys; empty for a long name, whose keys are worked out when asked for.
    QList<QStringList> m_keys;
    DesignIcons m_pictures;
};

} // namespace tessaron
