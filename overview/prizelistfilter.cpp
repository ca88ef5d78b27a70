/*
 * Sorts and sums the rows that the search leaves of a PrizeListModel. Counts and places are read
 * from each row's NamedPrize in the model, while names are compared as displayed, through a
 * Japanese collator in numeric mode.
 */
#include "overview/prizelistfilter.h"

#include "overview/prizelistmodel.h"

#include <QLocale>

#include <tuple>

namespace tessaron {

PrizeListFilter::PrizeListFilter(PrizeListModel *prizes, QObject *parent)
    : SearchKeysFilter(parent)
    , m_prizes(prizes)
    , m_names(QLocale(QLocale::Japanese, QLocale::Japan))
{
    m_names.setNumericMode(true);
    setSourceModel(prizes);
}

int PrizeListFilter::countSum() const
{
    int sum = 0;
    // Rows are mapped back to the source, so the sum covers only the rows the search leaves.
    for (int row = 0; row < rowCount(); ++row)
        sum += m_prizes->prize(mapToSource(index(row, 0)).row()).count;
    return sum;
}

bool PrizeListFilter::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // lessThan receives source indexes, so their rows index the model directly.
    const NamedPrize &one = m_prizes->prize(left.row());
    const NamedPrize &other = m_prizes->prize(right.row());
    const auto placeOf = [](const NamedPrize &prize) { return std::tie(prize.design, prize.slot); };
    switch (left.column()) {
    case PrizeListModel::NameColumn:
        if (const int order = m_names.compare(left.data().toString(), right.data().toString()))
            return order < 0;
        break;
    case PrizeListModel::CountColumn:
        if (one.count != other.count)
            return one.count < other.count;
        break;
    }
    // Other columns, and ties, fall back to design and then slot, which orders any two distinct
    // prizes.
    return placeOf(one) < placeOf(other);
}

} // namespace tessaron
