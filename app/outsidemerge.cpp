#include "app/outsidemerge.h"

#include "history/historytexts.h"
#include "records/prizerecords.h"
#include "storage/recordkeeper.h"
#include "storage/sessionnotes.h"

#include <QFileInfo>

namespace tessaron {

OutsideMerge::OutsideMerge(RecordKeeper &keeper, PrizeRecords &records, QObject *parent)
    : QObject(parent)
    , m_keeper(keeper)
    , m_records(records)
{
    connect(&keeper, &RecordKeeper::outsideRecordsFound, this, &OutsideMerge::merge);
}

void OutsideMerge::merge(const PrizeFileSession::OutsideRecords &outside, const QString &keptAt)
{
    const PrizeTable &window = m_records.table();
    if (!outside.keptBefore.isEmpty()
        || !mergeRecords(outside.from, outside.to, window).changesWindowsPrizes()) {
        bringIn(outside, keptAt);
        return;
    }
    // The window's records as they are, kept before the merge takes anything of theirs away.
    // The save thread keeps them before any save that follows.
    m_keeper.keepVersion(
        KeptVersion::Kind::BeforeMerge, window, this,
        [this, outside, keptAt](const RecordKeeper::Kept &kept) {
            if (const auto *error = std::get_if<SystemError>(&kept)) {
                emit noticeWanted(notMergedNote(error->text()));
                // The file holds the other program's records, which lack some of the window's.
                m_keeper.changed();
                return;
            }
            emit noticeWanted(keptBeforeMergeNote(QFileInfo(std::get<QString>(kept)).fileName()));
            PrizeFileSession::OutsideRecords withKept = outside;
            withKept.keptBefore = std::get<QString>(kept);
            bringIn(withKept, keptAt);
        });
}

// Merged with the window's records as they are now: the user may have changed them while the
// version was kept.
void OutsideMerge::bringIn(const PrizeFileSession::OutsideRecords &outside, const QString &keptAt)
{
    PrizeMerge merge = mergeRecords(outside.from, outside.to, m_records.table());
    merge.conflicts << outside.conflicts;
    merge.notFitting << outside.notFitting;
    const bool bringsIn = merge.table != m_records.table();
    if (bringsIn)
        m_records.replace(merge.table, mergedNote(merge.added, merge.removed, merge.counted));
    if (!merge.conflicts.isEmpty())
        emit noticeWanted(bothChangedNote(merge.conflicts));
    if (!merge.notFitting.isEmpty())
        emit noticeWanted(notFittingNote(int(merge.notFitting.size())));
    // Nothing came in, and nothing else is said: the version is there to compare.
    if (!bringsIn && merge.conflicts.isEmpty() && merge.notFitting.isEmpty() && !keptAt.isEmpty())
        emit noticeWanted(outsideChangeNote(QFileInfo(m_keeper.path()).fileName()));
    // Saved at once: the file holds the other program's records, which may lack the window's.
    m_keeper.changed();
}

} // namespace tessaron
