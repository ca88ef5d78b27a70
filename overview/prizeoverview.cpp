/*
 * Builds the 景品一覧 window: a search field, a sortable table view over a PrizeListFilter that wraps
 * the PrizeListModel, a line of totals and an export button. Typed text goes to the filter. Every
 * change in the filter's rows or data rewrites the totals, whether it comes from the search or
 * from a model refresh. The owner must call tableChanged after each edit of the prize table so
 * that the model catches up. A chosen row is mapped back to the model and sent out as its design
 * and slot.
 */
#include "overview/prizeoverview.h"

#include "designs/designnames.h"
#include "format/prizetable.h"
#include "overview/prizecsv.h"
#include "overview/prizelistfilter.h"
#include "overview/prizelistmodel.h"
#include "widgets/commandbutton.h"
#include "widgets/fonts.h"
#include "widgets/label.h"
#include "widgets/programkeys.h"
#include "widgets/savedialog.h"

#include <QAction>
#include <QBoxLayout>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableView>

#include <algorithm>

namespace tessaron {

PrizeOverview::PrizeOverview(const PrizeTable &table, QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("景品一覧"));
    setFont(interfaceFont());
    // The main window alone decides when the program ends; it closes this one as it closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The model comes before the filter that wraps it. Both must exist before createControls,
    // which points the table and the totals at m_found. Both are children of the window and go
    // with it.
    m_prizes = new PrizeListModel(table, this);
    m_found = new PrizeListFilter(m_prizes, this);
    createControls();
    createKeys();
    resize(480, 440);
}

PrizeOverview::~PrizeOverview() = default;

void PrizeOverview::createControls()
{
    m_search = new QLineEdit(this);
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(QStringLiteral("景品名か絵柄の名前で絞り込み"));
    m_search->setAccessibleName(QStringLiteral("景品の検索"));
    auto *searchLabel = new QLabel(QStringLiteral("検索(&S)"), this);
    searchLabel->setBuddy(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &PrizeOverview::searchChanged);

    createTable();

    m_totals = new NoticeLabel(QString(), this);
    m_export = new CommandButton(QStringLiteral("CSV に書き出す…"), this);
    connect(m_export, &QPushButton::clicked, this, &PrizeOverview::exportList);
    // Any change of the filter's rows changes the count or the sum, so every such signal redraws
    // the totals.
    connect(m_found, &QAbstractItemModel::rowsInserted, this, &PrizeOverview::showTotals);
    connect(m_found, &QAbstractItemModel::rowsRemoved, this, &PrizeOverview::showTotals);
    connect(m_found, &QAbstractItemModel::modelReset, this, &PrizeOverview::showTotals);
    connect(m_found, &QAbstractItemModel::dataChanged, this, &PrizeOverview::showTotals);
    // No signal fires for the rows the model starts with, so the first totals are written here.
    showTotals();

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_totals, 1);
    bottomRow->addWidget(m_export);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottomRow);

    QWidget::setTabOrder(m_search, m_table);
    QWidget::setTabOrder(m_table, m_export);
}

void PrizeOverview::createTable()
{
    m_table = new QTableView(this);
    m_table->setAccessibleName(QStringLiteral("景品一覧表"));
    m_table->setModel(m_found);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the export button instead of walking its cells.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->setIconSize(QSize(PrizeListModel::PictureSize, PrizeListModel::PictureSize));
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are fixed at the picture size plus a margin: 32 + 4 = 36 pixels, so each design picture
    // fits its row.
    m_table->verticalHeader()->setDefaultSectionSize(PrizeListModel::PictureSize + 4);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(PrizeListModel::NameColumn, QHeaderView::Stretch);
    // Room for the picture and the longest design name.
    int widestName = 0;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design)
        widestName = std::max(widestName, fontMetrics().horizontalAdvance(designName(design)));
    // For example, a widest design name of 40 pixels gives a column of 32 + 40 + 24 = 96 pixels.
    header->resizeSection(PrizeListModel::DesignColumn,
                          PrizeListModel::PictureSize + widestName + 24);
    header->resizeSection(PrizeListModel::CountColumn,
                          fontMetrics().horizontalAdvance(QStringLiteral("獲得数")) + 32);
    // The indicator is set before sorting is enabled, so the first sort is by design, ascending.
    header->setSortIndicator(PrizeListModel::DesignColumn, Qt::AscendingOrder);
    m_table->setSortingEnabled(true);
    connect(m_table, &QTableView::activated, this, &PrizeOverview::choose);
}

void PrizeOverview::createKeys()
{
    QAction *find = keyAction(ProgramKey::Search, this);
    connect(find, &QAction::triggered, this, &PrizeOverview::open);
    addAction(find);
    QAction *history = keyAction(ProgramKey::OpenHistory, this);
    connect(history, &QAction::triggered, this, &PrizeOverview::historyWanted);
    addAction(history);
    QAction *close = keyAction(ProgramKey::CloseWindow, this);
    connect(close, &QAction::triggered, this, &QWidget::close);
    addAction(close);
}

void PrizeOverview::open()
{
    show();
    raise();
    activateWindow();
    // Selecting the old text lets new typing replace it at once.
    m_search->setFocus(Qt::ShortcutFocusReason);
    m_search->selectAll();
}

void PrizeOverview::tableChanged()
{
    // The filter passes on the model's row signals, which redraw the totals. Nothing is announced,
    // unlike a change of the search.
    m_prizes->refresh();
}

void PrizeOverview::searchChanged(const QString &search)
{
    // Screen readers hear what the search found each time it finds anew, wherever the focus is;
    // a change of the table from the main window only shows.
    if (m_found->setSearch(search))
        m_totals->announce(m_totals->text());
}

void PrizeOverview::showTotals()
{
    // The filter's row count is the number of rows found, not the size of the whole table.
    m_totals->setText(
        QStringLiteral("%1 件　獲得数の合計 %2").arg(m_found->rowCount()).arg(m_found->countSum()));
}

void PrizeOverview::choose(const QModelIndex &index)
{
    // The index belongs to the filtered and sorted view. It must be mapped to the model's row
    // before the prize is looked up.
    const NamedPrize &prize = m_prizes->prize(m_found->mapToSource(index).row());
    emit prizeChosen(prize.design, prize.slot);
}

void PrizeOverview::exportList()
{
    const std::optional<QString> path
        = askWhereToSave(this, QStringLiteral("CSV に書き出す"), QStandardPaths::DocumentsLocation,
                         QStringLiteral("景品一覧.csv"), QStringLiteral("CSV ファイル (*.csv)"),
                         QStringLiteral("csv"));
    // Without a path, nothing is written and nothing is shown.
    if (!path)
        return;
    if (const auto failure = exportTo(*path))
        QMessageBox::warning(this, windowTitle(), *failure);
}

std::optional<QString> PrizeOverview::exportTo(const QString &path) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file untouched.
    QSaveFile file(path);
    // The whole model list is exported in the model's order, whatever the search or sort. The
    // steps stop at the first failure, and errorString then reports that step's error.
    if (file.open(QIODevice::WriteOnly) && file.write(prizeListCsv(m_prizes->prizes())) >= 0
        && file.commit()) {
        return std::nullopt;
    }
    // The path is shown with the platform's separators.
    return QStringLiteral("%1 に書き出せませんでした（%2）")
        .arg(QDir::toNativeSeparators(path), file.errorString());
}

} // namespace tessaron
