/*
 * Filters a source model's rows by a search. setSearch turns the text into search words and
 * refilters only when the words differ from before. filterAcceptsRow matches them against the keys
 * that the row's first column gives in SearchKeysRole.
 */
#include "designs/searchkeysfilter.h"

#include "designs/searchkey.h"

namespace tessaron {

SearchKeysFilter::SearchKeysFilter(QObject *parent)
    : QSortFilterProxyModel(parent)
{ }

bool SearchKeysFilter::setSearch(const QString &search)
{
    QStringList words = searchWords(search);
    // Comparing words rather than raw text means "剣" and "剣 " are one search and cause no
    // refilter.
    if (words == m_words)
        return false;
    m_words = std::move(words);
    invalidateRowsFilter();
    return true;
}

bool SearchKeysFilter::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (m_words.isEmpty())
        return true;
    // The keys are read from column 0 of the row, whatever column the view shows.
    const QModelIndex row = sourceModel()->index(sourceRow, 0, sourceParent);
    return matchesAllWords(m_words, row.data(SearchKeysRole).toStringList());
}

} // namespace tessaron
