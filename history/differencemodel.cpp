/*
 * Shows a list of RecordDifference as a five-column table of design, name, kind of difference, and
 * the counts then and now. m_keys runs parallel to m_differences, one entry per row. It holds
 * search keys made in advance for names up to KeptNameBytes, and an empty list for longer names,
 * whose keys are made when asked for. setDifferences() replaces all rows. setDifferencesOf()
 * replaces only one design's rows and needs the rows sorted by design, so that they lie together.
 */
#include "history/differencemodel.h"

#include "designs/designnames.h"
#include "designs/searchkey.h"
#include "format/cp932codec.h"
#include "history/historytexts.h"
#include "widgets/longtext.h"

#include <algorithm>

namespace tessaron {

namespace {

// A count where one side has no such prize: an empty cell on the screen, and a word for a screen
// reader, which would read a dash as "minus".
QString countText(const std::optional<quint8> &count)
{
    return count ? QString::number(*count) : QString();
}

QString spokenCount(const std::optional<quint8> &count)
{
    return count ? QString::number(*count) : QStringLiteral("なし");
}

// Names longer than this are decoded when they are shown or searched, not kept decoded: a file of
// the longest names would take several times its size in memory.
constexpr qsizetype KeptNameBytes = 1024;

// The start of a name as a line shows it (startOf()): enough of its bytes for the characters
// shown, whatever their width.
QString shownStartOf(const QByteArray &name)
{
    return startOf(
        Cp932Codec::decode(QByteArrayView(name).first(std::min(name.size(), KeptNameBytes))));
}

} // namespace

DifferenceModel::DifferenceModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

int DifferenceModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_differences.size());
}

int DifferenceModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DifferenceModel::data(const QModelIndex &index, int role) const
{
    // An index from another model, or past the rows, gives an empty value before at() is reached.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const RecordDifference &shown = m_differences.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case DesignColumn:
            return designName(shown.design);
        case NameColumn:
            return shownStartOf(shown.name);
        case KindColumn:
            return differenceName(shown.kind);
        case ThenColumn:
            return countText(shown.then);
        case NowColumn:
            return countText(shown.now);
        }
        break;
    case Qt::AccessibleTextRole:
        // Every column gives the whole row, so a screen reader hears all five cells wherever the
        // cursor is.
        return rowText(index.row());
    case Qt::ToolTipRole:
        if (index.column() == NameColumn)
            return Cp932Codec::decode(shown.name);
        break;
    case Qt::DecorationRole:
        if (index.column() == DesignColumn)
            return m_pictures.of(shown.design);
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == ThenColumn || index.column() == NowColumn)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case SearchKeysRole:
        // An empty kept list marks a long name, whose keys are decoded now and not kept.
        return m_keys.at(index.row()).isEmpty() ? keysOf(shown) : m_keys.at(index.row());
    }
    return {};
}

QVariant DifferenceModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case DesignColumn:
        return QStringLiteral("絵柄");
    case NameColumn:
        return QStringLiteral("景品名");
    case KindColumn:
        return QStringLiteral("違い");
    case ThenColumn:
        return QStringLiteral("その版");
    case NowColumn:
        return QStringLiteral("今");
    }
    return {};
}

void DifferenceModel::setDifferences(const QList<RecordDifference> &differences)
{
    // m_keys is rebuilt in the same order inside the reset, so that its rows match the
    // differences.
    beginResetModel();
    m_differences = differences;
    m_keys.clear();
    for (const RecordDifference &difference : differences)
        m_keys << keptKeysOf(difference);
    endResetModel();
}

void DifferenceModel::setDifferencesOf(int design, const QList<RecordDifference> &differences)
{
    // A binary search for the design's first row; it and the run after it rely on the rows being
    // sorted by design. When no row has the design, first is where its rows belong and nothing is
    // removed.
    const qsizetype first = std::lower_bound(m_differences.cbegin(), m_differences.cend(), design,
                                             [](const RecordDifference &difference, int sought) {
                                                 return difference.design < sought;
                                             })
        - m_differences.cbegin();
    qsizetype end = first;
    while (end < m_differences.size() && m_differences.at(end).design == design)
        ++end;
    if (end > first) {
        // The old rows are removed inside their own begin/end pair before the new ones go in, so
        // views see two consistent steps.
        beginRemoveRows({}, int(first), int(end - 1));
        m_differences.remove(first, end - first);
        m_keys.remove(first, end - first);
        endRemoveRows();
    }
    // With no new rows the design's rows are simply gone; beginInsertRows would otherwise get a
    // last row before its first.
    if (differences.isEmpty())
        return;
    // Rows of designs 2, 2 and 5 with three new rows of design 4 put them in at rows 2 to 4,
    // before design 5.
    beginInsertRows({}, int(first), int(first + differences.size() - 1));
    for (qsizetype row = 0; row < differences.size(); ++row) {
        m_differences.insert(first + row, differences.at(row));
        m_keys.insert(first + row, keptKeysOf(differences.at(row)));
    }
    endInsertRows();
}

QStringList DifferenceModel::keptKeysOf(const RecordDifference &difference)
{
    // Names up to 1024 bytes keep their keys; a longer name gets an empty list, which data() reads
    // as a sign to make them now.
    return difference.name.size() <= KeptNameBytes ? keysOf(difference) : QStringList();
}

QStringList DifferenceModel::keysOf(const RecordDifference &difference)
{
    return {searchKey(designName(difference.design)),
            searchKey(Cp932Codec::decode(difference.name))};
}

QString DifferenceModel::rowText(int row) const
{
    // The column headers serve as the words before the counts, and spokenCount() says なし where a
    // side has no such prize.
    const RecordDifference &shown = m_differences.at(row);
    // One arg() for all: a name may hold a "%1" of its own.
    return QStringLiteral("%1、%2、%3、%4 %5、%6 %7")
        .arg(designName(shown.design), Cp932Codec::decode(shown.name), differenceName(shown.kind),
             headerData(ThenColumn, Qt::Horizontal).toString(), spokenCount(shown.then),
             headerData(NowColumn, Qt::Horizontal).toString(), spokenCount(shown.now));
}

} // namespace tessaron
