#pragma once

#include "format/recorddifferences.h"
#include "storage/keptversion.h"
#include "storage/versionshelf.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace tessaron {

class DifferenceModel;
class NoticeLabel;
class SearchKeysFilter;
class VersionListModel;
class VersionReader;

// The window 記録の履歴: the kept versions of the prize file, newest first, with what differs from
// today's records, and for the version chosen its differences record by record, searchable as
// 景品一覧 is. 「この版に戻す」 asks to make the whole version today's records,
// 「選んだ行を入れる」 to bring the chosen differences in, and for a sync tool's conflict copy that
// still lies beside the file, 「取り込む」 to bring the copy in; the window that owns the records
// does it. The list follows the folder of versions while the window is shown: a version kept
// meanwhile (another program's change, say) appears at once; hidden, the window notes that the
// folders changed, and lists them again as it is shown only then (or always, where the kernel does
// not tell of their changes). The window keeps nothing between runs.
//
// Versions are read off the window's thread (VersionReader): the chosen one's differences show
// 計算中… until it has been read, as do the rows of the list until theirs are worked out. A
// change of today's records in one design works out that design's differences alone.
//
// Keyboard: Tab goes from the list of versions to the search, the differences and the buttons;
// Ctrl+F puts the focus in the search, Escape closes the window. Screen readers hear the list
// (版の一覧), the search (違いの検索), the differences (違いの一覧) and 「取り込む」
// (競合コピーを取り込む) by name, each row whole, and the line under them, which announces itself
// as the search changes it.
class HistoryWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HistoryWindow(const PrizeTable &today, QWidget *parent = nullptr);
    ~HistoryWindow() override;

    // Lists the versions kept in shelf, at once when the window is shown, else as it is shown;
    // the version chosen stays chosen while it is kept, and otherwise the newest is chosen.
    void showVersionsOf(const VersionShelf &shelf);
    // Shows the window or brings it to the front, with the focus in the list of versions.
    void open();
    // Today's records have changed: in one design, or as a whole.
    void designChanged(int design);
    void tableChanged();

    std::optional<KeptVersion> chosenVersion() const;

    QLabel *folderLabel() const { return m_folder; }
    QTableView *versionList() const { return m_versionList; }
    QLineEdit *search() const { return m_search; }
    QTableView *differenceList() const { return m_differenceList; }
    NoticeLabel *totals() const { return m_totals; }
    QPushButton *bringInButton() const { return m_bringIn; }
    QPushButton *restoreButton() const { return m_restore; }
    QPushButton *bringInCopyButton() const { return m_bringInCopy; }

signals:
    // 「この版に戻す」: the chosen version's table is to be today's records.
    void restoreWanted(const PrizeTable &table);
    // 「選んだ行を入れる」: the chosen differences, each one that can be brought in.
    void bringInWanted(const QList<RecordDifference> &chosen);
    // 「取り込む」: the chosen conflict copy, beside the file, is to be brought in.
    void bringInCopyWanted(const tessaron::KeptVersion &copy);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void createLists();
    void listVersions();
    void choose(int row);
    void chosenRead(const KeptVersion &version, const std::optional<PrizeTable> &table);
    void showDifferences();
    void showDifferencesOf(const QList<int> &designs);
    void showTotals();
    void searchChanged(const QString &search);
    void updateButtons();
    QList<RecordDifference> chosenDifferences() const;
    void restoreChosen();
    void bringInChosen();
    void bringInChosenCopy();
    bool chosenCopyLiesBeside() const;
    void watchFolders();
    bool foldersChanged() const;

    const PrizeTable &m_today;
    // Made first, so that it goes last.
    VersionReader *m_reader = nullptr;
    std::optional<VersionShelf> m_shelf;
    VersionListModel *m_versions = nullptr;
    DifferenceModel *m_differences = nullptr;
    SearchKeysFilter *m_found = nullptr;
    // The version whose differences are shown, and its records; none while none is chosen, or
    // for one that cannot be read.
    std::optional<KeptVersion> m_chosen;
    std::optional<PrizeTable> m_chosenTable;
    // The chosen version is being read.
    bool m_chosenReading = false;
    // Today's records as the differences shown were worked out against (a copy that shares
    // their names' bytes).
    PrizeTable m_comparedWith;

    QLabel *m_folder = nullptr;
    QTableView *m_versionList = nullptr;
    QLineEdit *m_search = nullptr;
    QTableView *m_differenceList = nullptr;
    NoticeLabel *m_totals = nullptr;
    QPushButton *m_bringIn = nullptr;
    QPushButton *m_restore = nullptr;
    QPushButton *m_bringInCopy = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    // Whether the folders may have changed since they were listed, and whether the kernel tells
    // of every change of theirs (a local disk, a watch given for each).
    bool m_listStale = true;
    bool m_watchTells = false;
    // The folders of versions that were not there to watch as they were listed.
    QStringList m_unwatched;
    // A change in the folders is listed once it settles: a save makes and renames a file.
    QTimer m_relist;
};

} // namespace tessaron
