#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace tessaron {

class PrizeListModel;

// The rows of the prize list that a search finds, in the order the user sorts them by.
//
// A row is found when every word of the search occurs in its prize name or in its design's
// name, both compared by their search keys (searchKey): "が" finds "ガム" and "ｶﾞﾑ", "ａ" finds
// "A", "剣 ルビー" finds 剣's "ルビーの指輪" and no other design's. An empty search finds every
// row.
//
// The design column sorts in the palette's order, the prize names as Japanese dictionaries do
// (kana before kanji, "景品2" before "景品10"), the counts by number; rows that tie keep the
// palette's and the list's order.
class PrizeListFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit PrizeListFilter(PrizeListModel *prizes, QObject *parent = nullptr);

    // Returns whether the search is another one now: not when only spaces were added, say.
    bool setSearch(const QString &search);

    // The sum of the counts of the rows found.
    int countSum() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    PrizeListModel *m_prizes;
    QStringList m_words;
    QCollator m_names;
};

} // namespace tessaron
