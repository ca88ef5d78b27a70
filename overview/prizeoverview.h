#pragma once

#include <QWidget>

#include <optional>

class QLineEdit;
class QPushButton;
class QTableView;

namespace tessaron {

class NoticeLabel;
class PrizeListFilter;
class PrizeListModel;
class PrizeTable;

// The window 景品一覧: every named prize of every design at once, with a search that narrows the
// rows as the user types, the number of rows found and the sum of their counts, and the export of
// the whole list as CSV. A double click or Enter on a row asks for that prize in the prize data
// frame. The window keeps nothing between runs: it opens at its first size, sorted by design,
// with an empty search.
//
// Keyboard: Ctrl+F puts the focus in the search, Tab goes on to the table and the export button,
// Escape closes the window; Ctrl+H asks for the window of kept versions (記録の履歴). Screen
// readers hear the search (景品の検索), the table (景品一覧表) and the line of totals, which
// announces itself as the search changes it.
class PrizeOverview : public QWidget
{
    Q_OBJECT
public:
    explicit PrizeOverview(const PrizeTable &table, QWidget *parent = nullptr);
    ~PrizeOverview() override;

    // Shows the window or brings it to the front, with the focus in the search and its text
    // selected.
    void open();
    // The prize table has changed.
    void tableChanged();

    // Asks for a file with the desktop's save dialog and writes the CSV there; a failure is shown.
    void exportList();
    // Writes every prize as CSV (prizeListCsv) to the file; returns why it could not.
    std::optional<QString> exportTo(const QString &path) const;

    QLineEdit *search() const { return m_search; }
    QTableView *table() const { return m_table; }
    NoticeLabel *totals() const { return m_totals; }
    QPushButton *exportButton() const { return m_export; }

signals:
    // A row was chosen: the prize data frame is to show this design's list with this entry.
    void prizeChosen(int design, int slot);
    // Ctrl+H: the window of kept versions is to open.
    void historyWanted();

private:
    void createControls();
    void createTable();
    void createKeys();
    void searchChanged(const QString &search);
    void showTotals();
    void choose(const QModelIndex &index);

    PrizeListModel *m_prizes = nullptr;
    PrizeListFilter *m_found = nullptr;
    QLineEdit *m_search = nullptr;
    QTableView *m_table = nullptr;
    NoticeLabel *m_totals = nullptr;
    QPushButton *m_export = nullptr;
};

} // namespace tessaron
