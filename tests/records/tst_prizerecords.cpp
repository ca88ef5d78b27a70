// The prize records without a window: every change is one step of undo, done, undone and redone,
// and tells the views what it changed and how (the step), then that something changed.

#include "records/prizerecords.h"

#include "cp932.h"

#include <QTest>
#include <QUndoStack>

#include <functional>

using namespace tessaron;

Q_DECLARE_METATYPE(std::function<void(PrizeRecords &)>)

namespace {

constexpr int Design = 12;

QString stepName(RecordsStep step)
{
    switch (step) {
    case RecordsStep::Done:
        return QStringLiteral("done");
    case RecordsStep::Undone:
        return QStringLiteral("undone");
    case RecordsStep::Redone:
        return QStringLiteral("redone");
    }
    return {};
}

QString placeName(PrizePlace place)
{
    return QStringLiteral("%1/%2").arg(place.design).arg(place.slot);
}

// Two prizes of design 12: "cup" won 3 times and "sword" won 5 times.
PrizeTable twoPrizes()
{
    PrizeTable table;
    table.setSlot(Design, 0, cp932(QStringLiteral("cup")), 3);
    table.setSlot(Design, 1, cp932(QStringLiteral("sword")), 5);
    return table;
}

} // namespace

class PrizeRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_undoStack = std::make_unique<QUndoStack>();
        m_records = std::make_unique<PrizeRecords>(*m_undoStack);
        m_records->reset(twoPrizes());
        m_told.clear();
        PrizeRecords *records = m_records.get();
        connect(records, &PrizeRecords::prizeAdded, this,
                [this](PrizePlace place, RecordsStep step) {
                    tell(QStringLiteral("added"), place, step);
                });
        connect(records, &PrizeRecords::countChanged, this,
                [this](PrizePlace place, RecordsStep step) {
                    tell(QStringLiteral("counted"), place, step);
                });
        connect(records, &PrizeRecords::prizeRemoved, this,
                [this](PrizePlace place, RecordsStep step) {
                    tell(QStringLiteral("removed"), place, step);
                });
        connect(records, &PrizeRecords::prizeRenamed, this,
                [this](PrizePlace place, const QString &from, const QString &to, RecordsStep step) {
                    tell(QStringLiteral("renamed %1>%2").arg(from, to), place, step);
                });
        connect(
            records, &PrizeRecords::replaced, this,
            [this](const QString &why, std::optional<PrizePlace> shown, RecordsStep step) {
                tell(QStringLiteral("replaced: ") + why, shown.value_or(PrizePlace {-1, -1}), step);
            });
        connect(records, &PrizeRecords::changed, this,
                [this] { m_told << QStringLiteral("changed"); });
        connect(records, &PrizeRecords::wasReset, this,
                [this] { m_told << QStringLiteral("reset"); });
    }

    // Each change: the table it leaves, what it tells as it is done, and as it is undone and
    // redone; the undo gives the table back as it was.
    void change_isOneStepOfUndo_data()
    {
        QTest::addColumn<std::function<void(PrizeRecords &)>>("change");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QString>("told");

        const auto row = [](const char *name, std::function<void(PrizeRecords &)> change,
                            const QStringList &names, const QList<int> &counts, const char *told) {
            QTest::newRow(name) << change << names << counts << QString::fromUtf8(told);
        };
        row(
            "a prize added into the first free slot",
            [](PrizeRecords &records) {
                records.add({Design, 2}, cp932(QStringLiteral("雷の剣")));
            },
            {"cup", "sword", "雷の剣"}, {3, 5, 1}, "added 12/2");
        row(
            "a count set",
            [](PrizeRecords &records) {
                records.setCount({Design, 1}, 200);
            },
            {"cup", "sword"}, {3, 200}, "counted 12/1");
        row(
            "an entry removed: those after it move up",
            [](PrizeRecords &records) {
                records.remove({Design, 0});
            },
            {"sword"}, {5}, "removed 12/0");
        row(
            "a prize renamed: its count stays",
            [](PrizeRecords &records) {
                records.rename({Design, 1}, cp932(QStringLiteral("盾")));
            },
            {"cup", "盾"}, {3, 5}, "renamed sword>盾 12/1");
        row(
            "the table replaced, with the entry to show",
            [](PrizeRecords &records) {
                PrizeTable version;
                version.setSlot(Design, 0, cp932(QStringLiteral("medal")), 9);
                records.replace(version, QStringLiteral("戻しました"), PrizePlace {Design, 0});
            },
            {"medal"}, {9}, "replaced: 戻しました 12/0");
    }

    void change_isOneStepOfUndo()
    {
        QFETCH(std::function<void(PrizeRecords &)>, change);
        QFETCH(QStringList, names);
        QFETCH(QList<int>, counts);
        QFETCH(QString, told);

        change(*m_records);
        QCOMPARE(m_undoStack->count(), 1);
        QCOMPARE(m_records->table().list(Design), names);
        for (int slot = 0; slot < counts.size(); ++slot)
            QCOMPARE(int(m_records->table().count(Design, slot)), counts.at(slot));
        QCOMPARE(m_told, (QStringList {told + QStringLiteral(" done"), QStringLiteral("changed")}));

        m_told.clear();
        m_undoStack->undo();
        QCOMPARE(m_records->table(), twoPrizes());
        QCOMPARE(m_told.size(), 2);
        QVERIFY2(m_told.first().endsWith(QStringLiteral(" undone")), qPrintable(m_told.first()));

        m_told.clear();
        m_undoStack->redo();
        QCOMPARE(m_records->table().list(Design), names);
        QCOMPARE(m_told.size(), 2);
        QVERIFY2(m_told.first().endsWith(QStringLiteral(" redone")), qPrintable(m_told.first()));
    }

    // The undo of a rename tells the names the other way round.
    void renameUndone_tellsTheNamesBack()
    {
        m_records->rename({Design, 0}, cp932(QStringLiteral("bowl")));
        m_told.clear();
        m_undoStack->undo();
        QCOMPARE(m_told.first(), QStringLiteral("renamed bowl>cup 12/0 undone"));
    }

    // A free slot may hold a count, from the earlier Windows program: an add undone leaves it
    // there again.
    void addUndone_givesAFreeSlotItsCountBack()
    {
        PrizeTable table = twoPrizes();
        table.setSlot(Design, 2, {}, 7);
        m_records->reset(table);
        m_records->add({Design, 2}, cp932(QStringLiteral("ring")));
        QCOMPARE(m_records->table().count(Design, 2), 1);
        m_undoStack->undo();
        QCOMPARE(m_records->table(), table);
    }

    // Counts that follow one another on the same prize are one step; stepped back to where they
    // started, no step is left; on another prize, a step of its own.
    void counts_mergeIntoOneStepPerPrize()
    {
        m_records->setCount({Design, 1}, 6);
        m_records->setCount({Design, 1}, 7);
        QCOMPARE(m_undoStack->count(), 1);
        m_records->setCount({Design, 0}, 4);
        QCOMPARE(m_undoStack->count(), 2);
        m_records->setCount({Design, 0}, 3);
        QCOMPARE(m_undoStack->count(), 1);
        m_undoStack->undo();
        QCOMPARE(m_records->table(), twoPrizes());
    }

    // The table as read is no change: nothing to undo, nothing to save.
    void reset_isNoStepAndNoChange()
    {
        m_records->setCount({Design, 0}, 4);
        m_told.clear();
        PrizeTable read;
        read.setSlot(Design + 1, 0, cp932(QStringLiteral("read")), 2);
        m_records->reset(read);
        QCOMPARE(m_records->table(), read);
        QCOMPARE(m_told, QStringList {QStringLiteral("reset")});
    }

private:
    void tell(const QString &what, PrizePlace place, RecordsStep step)
    {
        m_told << QStringLiteral("%1 %2 %3").arg(what, placeName(place), stepName(step));
    }

    std::unique_ptr<QUndoStack> m_undoStack;
    std::unique_ptr<PrizeRecords> m_records;
    QStringList m_told;
};

QTEST_GUILESS_MAIN(PrizeRecordsTest)
#include "tst_prizerecords.moc"
