// The prize data frame on its own, without the main window: it shows what the records model tells,
// wherever the change came from (an undo, a redo, a version brought back), and changes the records
// only through it.

#include "board/board.h"
#include "editor/prizeeditor.h"
#include "records/prizerecords.h"
#include "widgets/hand.h"
#include "widgets/label.h"
#include "widgets/listbox.h"
#include "widgets/manualdrag.h"
#include "widgets/textbox.h"

#include "cp932.h"

#include <QTest>
#include <QUndoStack>

using namespace tessaron;

namespace {

constexpr int Design = 20;

QStringList rowsOf(const ListBox *list)
{
    QStringList rows;
    for (int row = 0; row < list->count(); ++row)
        rows << list->item(row)->text();
    return rows;
}

} // namespace

class EditorAloneTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_form = std::make_unique<QWidget>();
        m_undoStack = std::make_unique<QUndoStack>();
        m_records = std::make_unique<PrizeRecords>(*m_undoStack);
        m_drag = new ManualDrag(m_form.get());
        m_hand = std::make_unique<Hand>(*m_drag);
        m_board = new Board(m_form.get(), *m_drag, *m_hand, *m_undoStack);
        m_editor = new PrizeEditor(*m_drag, *m_hand, *m_board, *m_records, m_form.get());
        PrizeTable table;
        table.setSlot(Design, 0, cp932(QStringLiteral("cup")), 3);
        table.setSlot(Design, 1, cp932(QStringLiteral("盾")), 5);
        m_records->reset(table);
    }

    void cleanup()
    {
        m_form.reset();
        m_hand.reset();
    }

    // Typed and entered in the frame: the model holds the prize, and the frame shows it
    // selected, its count the spinner's.
    void typedPrize_goesThroughTheRecords()
    {
        m_editor->showEntry(Design, std::nullopt);
        m_editor->startNewPrize();
        m_editor->nameEntry()->setText(QStringLiteral("雷の剣"));
        m_editor->addTypedPrize();
        QCOMPARE(m_records->table().name(Design, 2), QStringLiteral("雷の剣"));
        QCOMPARE(m_undoStack->count(), 1);
        QCOMPARE(m_editor->prizeList()->selectedRow(), 2);
        QCOMPARE(m_editor->countDisplay()->text(), QStringLiteral("1"));
    }

    // A change the frame did not make, done, undone or redone elsewhere, shows in the frame
    // where it happened, whatever the frame showed.
    void changesMadeElsewhere_showWhereTheyHappened_data()
    {
        QTest::addColumn<int>("undos");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("count");
        QTest::newRow("done") << 0 << QStringList {"cup", "盾"} << 1 << QStringLiteral("9");
        QTest::newRow("undone") << 1 << QStringList {"cup", "盾"} << 1 << QStringLiteral("5");
    }

    void changesMadeElsewhere_showWhereTheyHappened()
    {
        QFETCH(int, undos);
        QFETCH(QStringList, rows);
        QFETCH(int, selected);
        QFETCH(QString, count);
        m_editor->showEntry(Design + 1, std::nullopt);
        m_records->setCount({Design, 1}, 9);
        // Undone and redone as the window's Ctrl+Z and Ctrl+Y would.
        m_undoStack->undo();
        if (undos == 0)
            m_undoStack->redo();
        QCOMPARE(m_editor->shownDesign(), std::optional<int>(Design));
        QCOMPARE(rowsOf(m_editor->prizeList()), rows);
        QCOMPARE(m_editor->prizeList()->selectedRow(), selected);
        QCOMPARE(m_editor->countDisplay()->text(), count);
    }

    // A version brought back shows the entry it names, and says why in the help label.
    void replacedRecords_showTheEntryNamed()
    {
        QStringList notices;
        connect(m_editor, &PrizeEditor::noticeWanted, this,
                [&](const QString &notice) { notices << notice; });
        PrizeTable version;
        version.setSlot(Design + 2, 0, cp932(QStringLiteral("medal")), 4);
        m_records->replace(version, QStringLiteral("戻しました"), PrizePlace {Design + 2, 0});
        QCOMPARE(m_editor->shownDesign(), std::optional<int>(Design + 2));
        QCOMPARE(rowsOf(m_editor->prizeList()), QStringList {"medal"});
        QCOMPARE(m_editor->prizeList()->selectedRow(), 0);
        QCOMPARE(notices, QStringList {"戻しました"});
        m_undoStack->undo();
        QCOMPARE(rowsOf(m_editor->prizeList()), QStringList());
        QCOMPARE(notices, QStringList {"戻しました"});
    }

private:
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<QUndoStack> m_undoStack;
    std::unique_ptr<PrizeRecords> m_records;
    std::unique_ptr<Hand> m_hand;
    ManualDrag *m_drag = nullptr;
    Board *m_board = nullptr;
    PrizeEditor *m_editor = nullptr;
};

QTEST_MAIN(EditorAloneTest)
#include "tst_editoralone.moc"
