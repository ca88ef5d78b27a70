#include "history/historywindow.h"

#include "designs/designnames.h"
#include "designs/searchkeysfilter.h"
#include "format/prizetable.h"
#include "history/differencemodel.h"
#include "history/historytexts.h"
#include "history/versionlistmodel.h"
#include "history/versionreader.h"
#include "storage/changewatch.h"
#include "widgets/commandbutton.h"
#include "widgets/fonts.h"
#include "widgets/label.h"
#include "widgets/programkeys.h"
#include "widgets/rowtable.h"

#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

#include <sys/vfs.h>

namespace tessaron {

namespace {

constexpr int SettleMs = 200;

// Whether design holds the same entries in both tables. Names are compared byte by byte only
// where they lie apart: a table replaced by one made from it shares the bytes of most.
bool sameDesign(const PrizeTable &one, const PrizeTable &other, int design)
{
    if (one.entryCount(design) != other.entryCount(design))
        return false;
    for (int slot = 0; slot < one.entryCount(design); ++slot) {
        const QByteArrayView name = one.nameBytes(design, slot);
        const QByteArrayView otherName = other.nameBytes(design, slot);
        if (one.count(design, slot) != other.count(design, slot) || name.size() != otherName.size()
            || (name.data() != otherName.data() && name != otherName)) {
            return false;
        }
    }
    return true;
}

int widthOf(const QWidget *widget, const QString &text)
{
    return widget->fontMetrics().horizontalAdvance(text) + 24;
}

} // namespace

HistoryWindow::HistoryWindow(const PrizeTable &today, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_today(today)
{
    setWindowTitle(QStringLiteral("記録の履歴"));
    setFont(interfaceFont());
    // The main window alone decides when the program ends; it closes this one as it closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    m_reader = new VersionReader(this);
    connect(m_reader, &VersionReader::tableRead, this, &HistoryWindow::chosenRead);
    m_versions = new VersionListModel(m_today, *m_reader, this);
    m_differences = new DifferenceModel(this);
    m_found = new SearchKeysFilter(this);
    m_found->setSourceModel(m_differences);
    createControls();
    addSearchKeys(this, m_search);
    m_relist.setSingleShot(true);
    m_relist.setInterval(SettleMs);
    connect(&m_relist, &QTimer::timeout, this, &HistoryWindow::listVersions);
    m_watcher = new QFileSystemWatcher(this);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        m_listStale = true;
        if (isVisible())
            m_relist.start();
    });
    resize(600, 560);
}

HistoryWindow::~HistoryWindow() = default;

void HistoryWindow::createControls()
{
    m_folder = new QLabel(this);
    m_folder->setWordWrap(true);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);

    createLists();
    auto *versionsLabel = new QLabel(QStringLiteral("版(&V)"), this);
    versionsLabel->setBuddy(m_versionList);

    m_search = new QLineEdit(this);
    m_search->setClearButtonEnabled(true);
    m_search->setPlaceholderText(QStringLiteral("景品名か絵柄の名前で絞り込み"));
    m_search->setAccessibleName(QStringLiteral("違いの検索"));
    auto *searchLabel = new QLabel(QStringLiteral("検索(&S)"), this);
    searchLabel->setBuddy(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &HistoryWindow::searchChanged);

    m_totals = new NoticeLabel(QString(), this);
    m_bringIn = new CommandButton(QStringLiteral("選んだ行を入れる"), this);
    m_restore = new CommandButton(QStringLiteral("この版に戻す"), this);
    m_bringInCopy = new CommandButton(QStringLiteral("取り込む"), this);
    m_bringInCopy->setAccessibleName(QStringLiteral("競合コピーを取り込む"));
    connect(m_bringIn, &QPushButton::clicked, this, &HistoryWindow::bringInChosen);
    connect(m_restore, &QPushButton::clicked, this, &HistoryWindow::restoreChosen);
    connect(m_bringInCopy, &QPushButton::clicked, this, &HistoryWindow::bringInChosenCopy);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_totals, 1);
    bottomRow->addWidget(m_bringIn);
    bottomRow->addWidget(m_restore);
    bottomRow->addWidget(m_bringInCopy);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_folder);
    layout->addWidget(versionsLabel);
    layout->addWidget(m_versionList, 2);
    layout->addLayout(searchRow);
    layout->addWidget(m_differenceList, 3);
    layout->addLayout(bottomRow);

    QWidget::setTabOrder(m_versionList, m_search);
    QWidget::setTabOrder(m_search, m_differenceList);
    QWidget::setTabOrder(m_differenceList, m_bringIn);
    QWidget::setTabOrder(m_bringIn, m_restore);
    QWidget::setTabOrder(m_restore, m_bringInCopy);
    updateButtons();
}

void HistoryWindow::createLists()
{
    m_versionList = rowTable(QStringLiteral("版の一覧"), this);
    m_versionList->setModel(m_versions);
    m_versionList->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView *versionHeader = m_versionList->horizontalHeader();
    versionHeader->resizeSection(VersionListModel::TimeColumn,
                                 widthOf(this, QStringLiteral("0000/00/00 00:00:00")));
    int widestKind = 0;
    for (const auto kind :
         {KeptVersion::Kind::Opened, KeptVersion::Kind::Changed, KeptVersion::Kind::Damaged,
          KeptVersion::Kind::BeforeRestore, KeptVersion::Kind::BeforeMerge,
          KeptVersion::Kind::Unfinished, KeptVersion::Kind::Replaced, KeptVersion::Kind::Backup,
          KeptVersion::Kind::ConflictCopy}) {
        widestKind = std::max(widestKind, widthOf(this, kindName(kind)));
    }
    versionHeader->resizeSection(VersionListModel::KindColumn, widestKind);
    versionHeader->setStretchLastSection(true);
    connect(m_versionList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { choose(current.row()); });

    m_differenceList = rowTable(QStringLiteral("違いの一覧"), this);
    m_differenceList->setModel(m_found);
    m_differenceList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_differenceList->setIconSize(
        QSize(DifferenceModel::PictureSize, DifferenceModel::PictureSize));
    m_differenceList->verticalHeader()->setDefaultSectionSize(DifferenceModel::PictureSize + 4);
    QHeaderView *header = m_differenceList->horizontalHeader();
    header->setSectionResizeMode(DifferenceModel::NameColumn, QHeaderView::Stretch);
    int widestName = 0;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design)
        widestName = std::max(widestName, widthOf(this, designName(design)));
    header->resizeSection(DifferenceModel::DesignColumn, DifferenceModel::PictureSize + widestName);
    for (const int column :
         {DifferenceModel::KindColumn, DifferenceModel::ThenColumn, DifferenceModel::NowColumn}) {
        header->resizeSection(column, widthOf(this, QStringLiteral("獲得数")));
    }
    connect(m_differenceList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &HistoryWindow::updateButtons);
    // The row the keyboard's focus comes to is chosen when none is: Tab into the list, then to
    // 「選んだ行を入れる」, brings that row in.
    connect(m_differenceList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                QItemSelectionModel *chosen = m_differenceList->selectionModel();
                if (current.isValid() && !chosen->hasSelection())
                    chosen->select(current,
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            });
    for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_found, signal, this, &HistoryWindow::showTotals);
    connect(m_found, &QAbstractItemModel::modelReset, this, &HistoryWindow::showTotals);
}

void HistoryWindow::showVersionsOf(const VersionShelf &shelf)
{
    if (!m_shelf || m_shelf->target() != shelf.target() || m_shelf->folders() != shelf.folders())
        m_listStale = true;
    m_shelf = shelf;
    // Where versions go first, and the user's own folder where some went instead.
    QStringList folders {QDir::toNativeSeparators(shelf.folder())};
    for (const QString &folder : shelf.folders().mid(1)) {
        if (QFileInfo(folder).isDir())
            folders << QDir::toNativeSeparators(folder);
    }
    m_folder->setText(QStringLiteral("版の置き場所: %1").arg(folders.join(QStringLiteral("、"))));
    // A hidden window lists them as it is shown.
    if (isVisible() && foldersChanged())
        listVersions();
}

void HistoryWindow::open()
{
    show();
    raise();
    activateWindow();
    m_versionList->setFocus(Qt::ShortcutFocusReason);
}

void HistoryWindow::showEvent(QShowEvent *event)
{
    // What was kept while the window was hidden.
    if (m_shelf && foldersChanged())
        listVersions();
    QWidget::showEvent(event);
}

void HistoryWindow::designChanged(int design)
{
    m_versions->todayChanged(design);
    showDifferencesOf({design});
}

// The chosen version's differences are worked out anew for the designs the change touched alone:
// of the largest file, all of them take a good part of the time a window may pause.
void HistoryWindow::tableChanged()
{
    m_versions->todayChanged();
    QList<int> changed;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        if (!sameDesign(m_comparedWith, m_today, design))
            changed << design;
    }
    showDifferencesOf(changed);
}

void HistoryWindow::showDifferencesOf(const QList<int> &designs)
{
    if (m_chosenTable) {
        for (const int design : designs) {
            m_differences->setDifferencesOf(design,
                                            recordDifferences(*m_chosenTable, m_today, design));
        }
    }
    m_comparedWith = m_today;
    showTotals();
    updateButtons();
}

std::optional<KeptVersion> HistoryWindow::chosenVersion() const
{
    return m_chosen;
}

void HistoryWindow::listVersions()
{
    if (!m_shelf)
        return;
    m_listStale = false;
    watchFolders();
    const QList<KeptVersion> versions = m_shelf->list();
    // The same versions, in the same files: the lists stay as the user has them.
    const auto sameFiles = [this, &versions] {
        if (versions.size() != m_versions->rowCount())
            return false;
        for (int row = 0; row < versions.size(); ++row) {
            const KeptVersion &listed = m_versions->version(row);
            if (versions.at(row).path != listed.path || versions.at(row).size != listed.size
                || versions.at(row).modified != listed.modified) {
                return false;
            }
        }
        return true;
    };
    if (sameFiles() && m_chosen)
        return;
    const std::optional<KeptVersion> chosen = m_chosen;
    m_versions->setVersions(versions);
    const int row = chosen ? std::max(0, m_versions->rowOf(chosen->path)) : 0;
    // The reset left no row current: making one current chooses it.
    if (versions.isEmpty())
        choose(-1);
    else
        m_versionList->setCurrentIndex(m_versions->index(row, 0));
}

void HistoryWindow::choose(int row)
{
    m_chosen.reset();
    m_chosenTable.reset();
    m_chosenReading = false;
    if (row >= 0 && row < m_versions->rowCount()) {
        m_chosen = m_versions->version(row);
        // A damaged file is no table: nothing to read.
        m_chosenReading = m_chosen->kind != KeptVersion::Kind::Damaged;
        if (m_chosenReading)
            m_reader->askTable(*m_chosen);
    }
    showDifferences();
}

void HistoryWindow::chosenRead(const KeptVersion &version, const std::optional<PrizeTable> &table)
{
    // Another version has been chosen since, or the file chosen again.
    if (!m_chosenReading || m_chosen->path != version.path || m_chosen->size != version.size
        || m_chosen->modified != version.modified) {
        return;
    }
    m_chosenReading = false;
    m_chosenTable = table;
    showDifferences();
}

void HistoryWindow::showDifferences()
{
    m_differences->setDifferences(m_chosenTable ? recordDifferences(*m_chosenTable, m_today)
                                                : QList<RecordDifference>());
    m_comparedWith = m_today;
    showTotals();
    updateButtons();
}

void HistoryWindow::showTotals()
{
    QString totals;
    if (!m_chosen)
        totals = QStringLiteral("版はまだありません");
    else if (m_chosenReading)
        totals = QStringLiteral("計算中…");
    else if (!m_chosenTable)
        totals = QStringLiteral("この版は読めません");
    else if (m_differences->rowCount() == 0)
        totals = QStringLiteral("今の記録と違いはありません");
    else
        totals = QStringLiteral("違い %1 件").arg(m_found->rowCount());
    m_totals->setText(totals);
}

void HistoryWindow::searchChanged(const QString &search)
{
    // Screen readers hear what the search found each time it finds anew, wherever the focus is.
    if (m_found->setSearch(search)) {
        showTotals();
        m_totals->announce(m_totals->text());
    }
}

void HistoryWindow::updateButtons()
{
    m_restore->setEnabled(m_chosenTable && m_differences->rowCount() > 0);
    m_bringIn->setEnabled(!chosenDifferences().isEmpty());
    // Also a copy that does not read: bringing it in says why it cannot be.
    m_bringInCopy->setEnabled(chosenCopyLiesBeside());
}

bool HistoryWindow::chosenCopyLiesBeside() const
{
    return m_chosen && m_chosen->kind == KeptVersion::Kind::ConflictCopy
        && m_chosen->liesBeside(m_shelf->target());
}

QList<RecordDifference> HistoryWindow::chosenDifferences() const
{
    QModelIndexList rows = m_differenceList->selectionModel()->selectedRows();
    // In the order of the list, whatever order the user chose them in.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &one, const QModelIndex &other) {
        return m_found->mapToSource(one).row() < m_found->mapToSource(other).row();
    });
    QList<RecordDifference> chosen;
    for (const QModelIndex &row : std::as_const(rows)) {
        const RecordDifference &difference
            = m_differences->difference(m_found->mapToSource(row).row());
        if (difference.canBringIn())
            chosen << difference;
    }
    return chosen;
}

void HistoryWindow::restoreChosen()
{
    if (m_chosenTable)
        emit restoreWanted(*m_chosenTable);
}

void HistoryWindow::bringInChosen()
{
    const QList<RecordDifference> chosen = chosenDifferences();
    if (!chosen.isEmpty())
        emit bringInWanted(chosen);
}

void HistoryWindow::bringInChosenCopy()
{
    if (chosenCopyLiesBeside())
        emit bringInCopyWanted(*m_chosen);
}

// The folders of versions, once they are there, and the folder of the file, where the one beside
// it is made and where earlier versions of the program kept theirs.
void HistoryWindow::watchFolders()
{
    QStringList folders {QFileInfo(m_shelf->target()).absolutePath()};
    m_unwatched.clear();
    for (const QString &folder : m_shelf->folders()) {
        if (QFileInfo(folder).isDir())
            folders << folder;
        else
            m_unwatched << folder;
    }
    m_watchTells = true;
    const QStringList watched = m_watcher->directories();
    for (const QString &folder : folders) {
        struct statfs system = {};
        if ((!watched.contains(folder) && !m_watcher->addPath(folder))
            || ::statfs(QFile::encodeName(folder).constData(), &system) != 0
            || !fileSystemTellsChanges(quint32(system.f_type))) {
            m_watchTells = false;
        }
    }
}

// Whether the folders are to be listed again: the watch saw them change, or cannot tell, or a
// folder of versions that was not there to watch has been made since (the folder beside the file
// is watched; the user's own folder, elsewhere, is not).
bool HistoryWindow::foldersChanged() const
{
    return m_listStale || !m_watchTells
        || std::any_of(m_unwatched.cbegin(), m_unwatched.cend(),
                       [](const QString &folder) { return QFileInfo(folder).isDir(); });
}

} // namespace tessaron
