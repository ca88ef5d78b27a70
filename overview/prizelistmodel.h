#pragma once

#include "designs/designicons.h"
#include "designs/searchkeysfilter.h"
#include "format/prizetable.h"
#include "overview/namedprizes.h"

#include <QAbstractTableModel>

#include <array>

namespace tessaron {

// Every named prize of the prize table, one row each, design by design and slot by slot: the
// design (its picture and Japanese name), the prize name and its count. A long name shows its start
// (startOf), elided in its column, and whole in its tooltip. Screen readers hear a row whole,
// whichever of its cells has the focus: "剣、Ruby sword、獲得数 3"; the focus stays in the column
// where it was as it moves up and down, and a cell of its own would say only the design (剣, 剣,
// …).
//
// The table changes under the model only through the window's editor, which says so; refresh()
// then compares the rows with the table and reports what changed as rows inserted, removed or
// changed, not as a reset, so that a view keeps its selection and its place: adding, counting or
// removing one prize is one row inserted, changed or removed.
class PrizeListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { DesignColumn, NameColumn, CountColumn, ColumnCount };
    enum Role {
        // The search keys of a row (searchKey), design name and prize name, as a QStringList.
        SearchKeysRole = SearchKeysFilter::SearchKeysRole,
    };
    static constexpr int PictureSize = 32;

    explicit PrizeListModel(const PrizeTable &table, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    const NamedPrize &prize(int row) const { return m_prizes.at(row); }
    const QList<NamedPrize> &prizes() const { return m_prizes; }

    // Brings the rows up to date with the table after a change.
    void refresh();

private:
    QString rowText(const NamedPrize &prize) const;

    const PrizeTable &m_table;
    QList<NamedPrize> m_prizes;
    QList<QString> m_nameKeys;
    // By design, from the first prize design on.
    std::array<QString, PrizeTable::DesignCount> m_designKeys;
    DesignIcons m_pictures;
};

} // namespace tessaron
