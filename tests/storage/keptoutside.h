// Where the keeper kept other programs' versions, as it tells of them: by outsideVersionKept, or,
// for a version that reads as a whole table, with its records (outsideRecordsFound).
#pragma once

#include "storage/recordkeeper.h"

#include <QObject>
#include <QStringList>
#include <QTest>

class KeptOutside : public QObject
{
public:
    explicit KeptOutside(tessaron::RecordKeeper *keeper)
    {
        connect(keeper, &tessaron::RecordKeeper::outsideVersionKept, this,
                [this](const QString &path) { m_paths << path; });
        connect(keeper, &tessaron::RecordKeeper::outsideRecordsFound, this,
                [this](const tessaron::PrizeFileSession::OutsideRecords &, const QString &path) {
                    if (!path.isEmpty())
                        m_paths << path;
                });
    }

    // Until the next version is told, for at most timeoutMs.
    bool wait(int timeoutMs)
    {
        const qsizetype told = m_paths.size();
        return QTest::qWaitFor([&] { return m_paths.size() > told; }, timeoutMs);
    }
    qsizetype size() const { return m_paths.size(); }
    bool isEmpty() const { return m_paths.isEmpty(); }
    QString at(qsizetype i) const { return m_paths.at(i); }
    QString first() const { return m_paths.first(); }

private:
    QStringList m_paths;
};
