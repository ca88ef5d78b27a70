#pragma once

#include <QSortFilterProxyModel>
#include <QStringList>

namespace tessaron {

// The rows of a model that a search finds: a row is found when every word of the search occurs in
// one of its search keys (searchKey), which the model gives for each row as a QStringList in
// SearchKeysRole, such as its design's name and its prize name. "が" finds "ガム" and "ｶﾞﾑ", "ａ"
// finds "A", "剣 ルビー" finds a row of 剣 with "ルビーの指輪" and no other design's. An empty
// search finds every row.
class SearchKeysFilter : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    static constexpr int SearchKeysRole = Qt::UserRole;

    explicit SearchKeysFilter(QObject *parent = nullptr);

    // Returns whether the search is another one now: not when only spaces were added, say.
    bool setSearch(const QString &search);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    QStringList m_words;
};

} // namespace tessaron
