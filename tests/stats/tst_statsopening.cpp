// 統計 beside the main window: Ctrl+T opens it from the main window and from 景品一覧, the prize
// data frame's context menu offers it, it reads the log through the source the main window was
// given, and it goes when Escape is pressed or the main window closes.
#include "app/mainwindow.h"
#include "editor/prizeeditor.h"
#include "format/prizefileformat.h"
#include "format/prizetable.h"
#include "overview/prizeoverview.h"
#include "stats/designgainsmodel.h"
#include "stats/gainchart.h"
#include "stats/periodgainsmodel.h"
#include "stats/statswindow.h"
#include "storage/keptversion.h"
#include "widgets/commandbutton.h"
#include "widgets/listbox.h"
#include "widgets/textbox.h"
#include "widgets/updown.h"

#include "datafolder.h"
#include "formmouse.h"
#include "startedform.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QtTest>

using namespace tessaron;

namespace {

// A prize of design 3 (the log's numbering) counted from 2 to 5 a minute after the run began.
QList<GainEntry> countedUp()
{
    GainEntry counted;
    counted.when = QDateTime::currentDateTimeUtc().addSecs(60);
    counted.kind = GainEntry::Kind::Counted;
    counted.design = 3;
    counted.countBefore = 2;
    counted.countAfter = 5;
    return {counted};
}

} // namespace

class StatsOpeningTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_folder = std::make_unique<DataFolder>();
        startForm(m_form, *m_folder, Shown::Active);
    }

    void cleanup()
    {
        m_form.reset();
        m_folder.reset();
    }

    void ctrlT_opensStatsWithTheLogsEntries()
    {
        m_form->setGainSource(countedUp);
        QVERIFY(!m_form->stats());
        QTest::keyClick(m_form.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(m_form->stats());
        QVERIFY(QTest::qWaitForWindowActive(m_form->stats()));
        QCOMPARE(m_form->stats()->windowTitle(), QStringLiteral("統計"));
        QCOMPARE(QApplication::focusWidget(), m_form->stats()->chart());
        QCOMPARE(m_form->stats()->runLabel()->text(), QStringLiteral("この起動での獲得: 3 個"));
        QCOMPARE(m_form->stats()->designFigures().design(0), 3);

        QTest::keyClick(m_form->stats()->chart(), Qt::Key_Escape);
        QTRY_VERIFY(!m_form->stats()->isVisible());
    }

    void withoutASource_theLogIsEmpty()
    {
        m_form->openStats();
        QVERIFY(m_form->stats()->noteLabel()->isVisible());
        QCOMPARE(m_form->stats()->runLabel()->text(), QStringLiteral("この起動での獲得: 0 個"));
        // A source given while it is open is read at once.
        m_form->setGainSource(countedUp);
        QCOMPARE(m_form->stats()->runLabel()->text(), QStringLiteral("この起動での獲得: 3 個"));
    }

    void versionsKeptBeforeTheLog_count()
    {
        // Two versions of the file kept on earlier days: 剣 (design 12, the log's 4) at 2, then 5.
        const QString versions = m_folder->filePath() + QStringLiteral(".versions");
        QVERIFY(QDir().mkpath(versions));
        const QDateTime now = QDateTime::currentDateTime();
        for (const auto &[daysAgo, count] : {std::pair {3, 2}, std::pair {2, 5}}) {
            PrizeTable table;
            table.setSlot(12, 0, "Ruby", quint8(count));
            const QString name
                = KeptVersion::stemOf(KeptVersion::Kind::Opened, now.addDays(-daysAgo))
                + KeptVersion::suffix();
            QFile file(versions + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(PrizeFileFormat::encode(table)) > 0);
        }
        m_form->setGainSource(countedUp);
        m_form->openStats();
        StatsWindow *stats = m_form->stats();
        QTRY_VERIFY_WITH_TIMEOUT(stats->versionNote()->isVisible(), 10000);
        // Rows in the designs' order: the log's design 3, then the versions' 4.
        QCOMPARE(stats->designFigures().design(1), 4);
        QCOMPARE(stats->designFigures().index(1, DesignGainsModel::RangeColumn).data().toInt(), 3);
        // The log's own gain, of this run.
        QCOMPARE(stats->runLabel()->text(), QStringLiteral("この起動での獲得: 3 個"));
    }

    // Changes made through the window as a user makes them, and what 統計 must count of them:
    // today's bar, design 12's total, and this run's; then again from the log on the disk, in a
    // run of its own.
    void realInput_givesTheFigures_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("won");
        QTest::newRow("a prize added") << QStringList {"add Ruby"} << 1;
        QTest::newRow("added, then counted up by 3")
            << QStringList {"add Ruby", "up", "up", "up"} << 4;
        QTest::newRow("counted up, and down once")
            << QStringList {"add Ruby", "up", "up", "down"} << 2;
        QTest::newRow("a count typed: 1 to 5") << QStringList {"add Ruby", "type 5"} << 5;
        // The arrow's steps in a row are one step of undo.
        QTest::newRow("a count raised twice, then undone")
            << QStringList {"add Ruby", "up", "up", "undo"} << 1;
        QTest::newRow("renamed: nothing won") << QStringList {"add Ruby", "up", "rename Gem"} << 2;
        QTest::newRow("removed: what it held is taken back")
            << QStringList {"add Ruby", "up", "add Gem", "remove"} << 2;
        QTest::newRow("a removal undone") << QStringList {"add Ruby", "up", "remove", "undo"} << 2;
    }

    void realInput_givesTheFigures()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, won);
        PrizeEditor &editor = m_form->editor();
        formmouse::dropDesignOnPreview(*m_form, 12);
        for (const QString &step : std::as_const(steps)) {
            const QString word = step.section(QLatin1Char(' '), 0, 0);
            const QString argument = step.section(QLatin1Char(' '), 1);
            if (word == QLatin1String("add")) {
                formmouse::click(*m_form, editor.newPrizeButton());
                QTRY_VERIFY(editor.nameEntry()->hasFocus());
                QTest::keyClicks(editor.nameEntry(), argument);
                QTest::keyClick(editor.nameEntry(), Qt::Key_Return);
            } else if (word == QLatin1String("up") || word == QLatin1String("down")) {
                editor.countSpinner()->setFocus(Qt::TabFocusReason);
                QTest::keyClick(editor.countSpinner(),
                                word == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
            } else if (word == QLatin1String("type")) {
                editor.countSpinner()->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(editor.countSpinner(), argument);
                QTest::keyClick(editor.countSpinner(), Qt::Key_Return);
            } else if (word == QLatin1String("undo")) {
                QTest::keyClick(m_form.get(), Qt::Key_Z, Qt::ControlModifier);
            } else if (word == QLatin1String("rename")) {
                QTest::keyClick(editor.prizeList(), Qt::Key_F2);
                QTRY_VERIFY(editor.nameEdit()->hasFocus());
                editor.nameEdit()->selectAll();
                QTest::keyClicks(editor.nameEdit(), argument);
                QTest::keyClick(editor.nameEdit(), Qt::Key_Return);
            } else if (word == QLatin1String("remove")) {
                QTest::keyClick(editor.prizeList(), Qt::Key_Delete);
            }
        }
        const auto checkFigures = [this](int today, int thisRun) {
            StatsWindow *stats = m_form->stats();
            QVERIFY(stats);
            const PeriodGainsModel &periods = stats->periodFigures();
            QTRY_VERIFY(periods.rowCount() > 0);
            QTRY_COMPARE(
                periods.index(periods.rowCount() - 1, PeriodGainsModel::WonColumn).data().toInt(),
                today);
            const DesignGainsModel &designs = stats->designFigures();
            int designTotal = 0;
            for (int row = 0; row < designs.rowCount(); ++row) {
                // The log counts the prize designs from 0: the table's design 12 is its 4.
                if (designs.design(row) == 12 - PrizeTable::FirstDesign)
                    designTotal = designs.index(row, DesignGainsModel::RangeColumn).data().toInt();
            }
            QCOMPARE(designTotal, today);
            QCOMPARE(stats->runLabel()->text(),
                     QStringLiteral("この起動での獲得: %1 個").arg(thisRun));
        };
        QTest::keyClick(m_form.get(), Qt::Key_T, Qt::ControlModifier);
        checkFigures(won, won);
        if (QTest::currentTestFailed())
            return;

        // The next run reads them from the log.
        m_form->close();
        m_form.reset();
        startForm(m_form, *m_folder, Shown::Active);
        m_form->openStats();
        checkFigures(won, 0);
    }

    void ctrlT_opensStatsFromTheOverview()
    {
        m_form->openOverview();
        QVERIFY(QTest::qWaitForWindowActive(m_form->overview()));
        QTest::keyClick(m_form->overview()->table(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(m_form->stats());
        QVERIFY(QTest::qWaitForWindowActive(m_form->stats()));
    }

    // The context menus list the window actions.
    void windowActions_offerStats()
    {
        QAction *open = nullptr;
        for (QAction *action : m_form->windowActions()) {
            if (action->text() == QStringLiteral("統計を開く"))
                open = action;
        }
        QVERIFY(open);
        QCOMPARE(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        open->trigger();
        QVERIFY(m_form->stats()->isVisible());
    }

    void closingTheMainWindow_closesStats()
    {
        m_form->openStats();
        QVERIFY(m_form->stats()->isVisible());
        m_form->close();
        QVERIFY(!m_form->stats()->isVisible());
    }

private:
    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<MainWindow> m_form;
};

QTEST_MAIN(StatsOpeningTest)
#include "tst_statsopening.moc"
