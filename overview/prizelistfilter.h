#pragma once

#include "designs/searchkeysfilter.h"

#include <QCollator>

namespace tessaron {

class PrizeListModel;

// The rows of the prize list that a search finds (SearchKeysFilter: in its prize name or in its
// design's name), in the order the user sorts them by.
//
// The design column sorts in the palette's order, the prize names as Japanese dictionaries do
// (kana before kanji, "景品2" before "景品10"), the counts by number; rows that tie keep the
// palette's and the list's order.
class PrizeListFilter : public SearchKeysFilter
{
    Q_OBJECT
public:
    explicit PrizeListFilter(PrizeListModel *prizes, QObject *parent = nullptr);

    // The sum of the counts of the rows found.
    int countSum() const;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    PrizeListModel *m_prizes;
    QCollator m_names;
};

} // namespace tessaron
