#pragma once

#include "format/recorddifferences.h"
#include "history/prizeprints.h"
#include "storage/keptversion.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <array>
#include <optional>

namespace tessaron {

class PrizeTable;
class VersionReader;

// The kept versions of the prize file, newest first, one row each: when it was kept, its kind in
// Japanese and what differs from today's records ("追加 3・削除 1・獲得数 2"). Screen readers hear
// a row whole, whichever of its cells has the focus: "2026/12/13 10:15:00、変更前、追加 3・削除 1".
//
// What differs is worked out as a row is first drawn, off the window's thread (VersionReader):
// until it comes, the row says 計算中…, to the eye and to a screen reader, and then it changes
// (dataChanged). A window of many versions, or of versions of a large file, opens as fast as one of
// few. What is worked out is kept by version, for the file at its path of its size and time of
// writing (a version replaced under its name is read again): the prints of its records, and what
// differs in each design. A change of today's records in one design counts that design anew from
// the prints, without reading a file; a change of the whole table counts every design anew.
class VersionListModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { TimeColumn, KindColumn, DifferenceColumn, ColumnCount };

    // The reader must outlive the model's work: the window that holds both makes it first.
    VersionListModel(const PrizeTable &today, VersionReader &reader, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    void setVersions(const QList<KeptVersion> &versions);
    const KeptVersion &version(int row) const { return m_versions.at(row); }
    // The row of the version kept at path; -1 for none.
    int rowOf(const QString &path) const;

    // Today's records have changed in design; in every design, where none is given.
    void todayChanged(std::optional<int> design = std::nullopt);

private:
    // What is known of one version's records.
    struct Known
    {
        // The file they were read from.
        qint64 size = 0;
        qint64 modified = 0;
        // None for a version that does not read as a whole table.
        std::optional<PrizePrints> prints;
        std::array<DifferenceCount, PrizeTable::DesignCount> byDesign {};
        DifferenceCount total;
    };

    const Known *knownOf(const KeptVersion &version) const;
    QString summary(int row) const;
    QString rowText(int row) const;
    void printsRead(const KeptVersion &version, const std::optional<PrizePrints> &prints);
    void count(Known &known, int design) const;
    const PrizePrints &todayPrints() const;

    const PrizeTable &m_today;
    VersionReader &m_reader;
    QList<KeptVersion> m_versions;
    // By path.
    QHash<QString, Known> m_known;
    // Of today's records, once a version's are known; kept up to date as they change.
    mutable std::optional<PrizePrints> m_todayPrints;
};

} // namespace tessaron
