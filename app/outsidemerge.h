#pragma once

#include "storage/prizefilesession.h"

#include <QObject>
#include <QString>

namespace tessaron {

class PrizeRecords;
class RecordKeeper;

// Another program's changes of the prize file brought into the window's records as they come
// (RecordKeeper::outsideRecordsFound): merged three ways (mergeRecords()), as one step of the
// records' undo stack, and saved at once. The help label says what came in
// (「ほかの変更を取り込みました：追加 1・獲得数 2」), which prizes both sides changed (the
// window's side stands; the other program's version is kept for 記録の履歴) and which found
// their design's list full. Where the merge takes prizes away from the window's records or
// changes their counts, those records are kept as a version first (BeforeMerge), and nothing is
// merged if they cannot be.
class OutsideMerge : public QObject
{
    Q_OBJECT
public:
    OutsideMerge(RecordKeeper &keeper, PrizeRecords &records, QObject *parent = nullptr);

signals:
    // The help label is to say this.
    void noticeWanted(const QString &note);

private:
    void merge(const PrizeFileSession::OutsideRecords &outside, const QString &keptAt);
    void bringIn(const PrizeFileSession::OutsideRecords &outside, const QString &keptAt);

    RecordKeeper &m_keeper;
    PrizeRecords &m_records;
};

} // namespace tessaron
