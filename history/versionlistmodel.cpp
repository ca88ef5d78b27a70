/*
 * Keeps the listed versions and, by path, what has been worked out for each: its prints and its
 * differences from today, by design and in total. data() asks the reader for a row's prints the
 * first time that row's summary is drawn with nothing fitting known. printsRead stores the answer
 * and counts every design against today's prints, which are taken only then and retaken by
 * todayChanged. Entries are matched to files by size and time of writing, so a version rewritten
 * under the same path is asked for again.
 */
#include "history/versionlistmodel.h"

#include "history/historytexts.h"
#include "history/versionreader.h"

namespace tessaron {

VersionListModel::VersionListModel(const PrizeTable &today, VersionReader &reader, QObject *parent)
    : QAbstractTableModel(parent)
    , m_today(today)
    , m_reader(reader)
{
    connect(&reader, &VersionReader::printsRead, this, &VersionListModel::printsRead);
}

int VersionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_versions.size());
}

int VersionListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant VersionListModel::data(const QModelIndex &index, int role) const
{
    // Indexes from another model, or outside the rows, give no data.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const KeptVersion &version = m_versions.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case TimeColumn:
            // A fixed pattern rather than the locale's, so every row reads alike.
            return version.time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
        case KindColumn:
            return kindName(version.kind);
        case DifferenceColumn:
            return summary(index.row());
        }
        break;
    // Each cell answers with the whole row, so a screen reader hears the same text whichever cell
    // has the focus.
    case Qt::AccessibleTextRole:
        return rowText(index.row());
    case Qt::ToolTipRole:
        return version.path;
    }
    return {};
}

QVariant VersionListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TimeColumn:
        return QStringLiteral("日時");
    case KindColumn:
        return QStringLiteral("種類");
    case DifferenceColumn:
        return QStringLiteral("今との違い");
    }
    return {};
}

// What is known of versions no longer listed is let go: the list is the bound of what is kept.
void VersionListModel::setVersions(const QList<KeptVersion> &versions)
{
    beginResetModel();
    m_versions = versions;
    // Only entries whose path is still listed carry over; a stale size or time is left for knownOf
    // to reject.
    QHash<QString, Known> known;
    for (const KeptVersion &version : versions) {
        const auto kept = m_known.constFind(version.path);
        if (kept != m_known.constEnd())
            known.insert(version.path, *kept);
    }
    m_known = std::move(known);
    endResetModel();
}

int VersionListModel::rowOf(const QString &path) const
{
    // A linear search; the first row with the path wins.
    for (int row = 0; row < m_versions.size(); ++row) {
        if (m_versions.at(row).path == path)
            return row;
    }
    return -1;
}

void VersionListModel::todayChanged(std::optional<int> design)
{
    // Until a version's prints are known, today's are not taken.
    if (!m_todayPrints)
        return;
    // One design's prints are retaken in place; a change of the whole table rebuilds them all.
    if (design)
        m_todayPrints->retake(m_today, *design);
    else
        m_todayPrints = PrizePrints(m_today);
    for (Known &known : m_known) {
        // Versions that did not read have no prints to count against and keep their 読めません.
        if (!known.prints)
            continue;
        if (design) {
            count(known, *design);
        } else {
            for (int each = PrizeTable::FirstDesign; each <= PrizeTable::LastDesign; ++each)
                count(known, each);
        }
    }
    // Every row's summary may have changed; with no rows, index(-1, …) would be invalid, hence the
    // check.
    if (!m_versions.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

const VersionListModel::Known *VersionListModel::knownOf(const KeptVersion &version) const
{
    const auto known = m_known.constFind(version.path);
    // A path known for an older file, of another size or time of writing, counts as unknown, so
    // its summary asks again.
    if (known == m_known.constEnd() || known->size != version.size
        || known->modified != version.modified) {
        return nullptr;
    }
    return &*known;
}

QString VersionListModel::summary(int row) const
{
    const KeptVersion &version = m_versions.at(row);
    // Damaged versions are never asked for.
    if (version.kind == KeptVersion::Kind::Damaged)
        return QStringLiteral("読めません");
    if (const Known *known = knownOf(version))
        return known->prints ? differenceSummary(known->total) : QStringLiteral("読めません");
    // Asked from a const draw: the reader ignores a path already queued or being read, so
    // redrawing the row does not ask twice.
    m_reader.askPrints(version);
    return QStringLiteral("計算中…");
}

QString VersionListModel::rowText(int row) const
{
    QStringList cells;
    for (int column = 0; column < ColumnCount; ++column)
        cells << index(row, column).data().toString();
    return cells.join(QStringLiteral("、"));
}

void VersionListModel::printsRead(const KeptVersion &version,
                                  const std::optional<PrizePrints> &prints)
{
    const int row = rowOf(version.path);
    // Read for a list that has changed since: it stands for the file as it was asked for, and
    // counts only while the list shows that file.
    if (row < 0 || m_versions.at(row).size != version.size
        || m_versions.at(row).modified != version.modified) {
        return;
    }
    // A version that did not read stays known with no prints, so it says 読めません instead of being
    // asked again.
    Known known;
    known.size = version.size;
    known.modified = version.modified;
    known.prints = prints;
    if (prints) {
        for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design)
            count(known, design);
    }
    m_known.insert(version.path, std::move(known));
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void VersionListModel::count(Known &known, int design) const
{
    DifferenceCount &counted = known.byDesign.at(std::size_t(design - PrizeTable::FirstDesign));
    // The design's old count leaves the total before the new one joins it, so the total stays the
    // sum of byDesign: a total of added 3 holding this design's 1, recounted as 2, becomes 3 − 1 +
    // 2 = 4.
    known.total -= counted;
    counted = PrizePrints::differences(*known.prints, todayPrints(), design);
    known.total += counted;
}

const PrizePrints &VersionListModel::todayPrints() const
{
    // Taken on the first count, which is why todayChanged does nothing before then.
    if (!m_todayPrints)
        m_todayPrints = PrizePrints(m_today);
    return *m_todayPrints;
}

} // namespace tessaron
