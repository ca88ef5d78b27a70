// How the window ends: what lands in Data.ini when it closes, when a stop signal arrives, when the
// desktop session asks programs to save, and when the file could not be read at start.
#include "app/mainwindow.h"
#include "app/stopsignals.h"
#include "format/prizetable.h"

#include "boxanswer.h"
#include "cp932.h"
#include "datafolder.h"
#include "prizerecords.h"
#include "startedform.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace tessaron;

namespace {
// Each test makes a fresh DataFolder, opens a MainWindow on its file and starts it (start()
// returning nothing means it started), changes the prize table through setUpRecords, then ends the
// window one way and reads the file's bytes back, mostly with prizeRecord. Design and Slot pick
// the record that is written and compared.
constexpr int Design = 12;
constexpr int Slot = 1;
} // namespace

class ClosingTest : public QObject
{
    Q_OBJECT

private slots:
    // The record at Slot is expected to hold the name stored there and the count set after it, 9,
    // as written by close(); saveFailed() must stay false.
    void close_writesTheTable()
    {
        DataFolder folder;
        MainWindow form(folder.filePath());
        QVERIFY(!form.start());
        setUpRecords(form, [&](PrizeTable &table) {
            table.storeEntry(Design, 0, cp932(QStringLiteral("前")));
        });
        setUpRecords(form, [&](PrizeTable &table) {
            table.storeEntry(Design, Slot, cp932(QStringLiteral("木刀")));
        });
        setUpRecords(form, [&](PrizeTable &table) { table.setCount(Design, Slot, 9); });
        form.close();
        QCOMPARE(prizeRecord(folder.bytes(), Design, Slot), QByteArray("\"\x96\xd8\x93\x81\",9"));
        QVERIFY(!form.saveFailed());
    }

    void failedStart_closeLeavesTheFile()
    {
        // start() is expected to refuse these bytes, its failure naming Data.ini, 2 and 256; the
        // test then checks that close() writes nothing over them.
        const QByteArray unreadable("\"a\",1\r\n\"b\",256\r\n");
        QTemporaryFile source;
        QVERIFY(source.open());
        source.write(unreadable);
        source.close();
        DataFolder folder(source.fileName());
        MainWindow form(folder.filePath());
        // Asked whether to make a blank file instead: 「終了」, the default.
        const BoxAnswer answer([](QMessageBox *box) { box->defaultButton()->click(); });
        const auto failure = form.start();
        QCOMPARE(answer.count(), 1);
        QVERIFY(failure);
        QVERIFY2(failure->contains(QStringLiteral("Data.ini")) && failure->contains('2')
                     && failure->contains(QStringLiteral("256")),
                 qPrintable(*failure));
        form.close();
        QCOMPARE(folder.bytes(), unreadable);
    }

    void sessionSave_writesAndKeepsWindowOpen()
    {
        DataFolder folder;
        MainWindow form(folder.filePath());
        QVERIFY(!form.start());
        setUpRecords(form, [&](PrizeTable &table) {
            table.storeEntry(Design, 0, cp932(QStringLiteral("cup")));
        });
        // The table is written while the window stays visible; an entry stored with no count set
        // is expected with count 1.
        form.saveForSession();
        QVERIFY(form.isVisible());
        QCOMPARE(prizeRecord(folder.bytes(), Design, 0), QByteArray("\"cup\",1"));
    }

    void stopSignal_closesAndWrites_data()
    {
        // The same test runs once for each of the three stop signals.
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void stopSignal_closesAndWrites()
    {
        QFETCH(int, signal);
        DataFolder folder;
        MainWindow form(folder.filePath());
        // StopSignals runs closeUnattended() when a signal arrives; it is made before start(), so
        // it is in place before the signal is raised.
        const StopSignals stopSignals([&form] { form.closeUnattended(); });
        QVERIFY(!form.start());
        setUpRecords(form, [&](PrizeTable &table) {
            table.storeEntry(Design, 0, cp932(QStringLiteral("signalled")));
        });
        std::raise(signal);
        // QTRY_VERIFY keeps the event loop running until the window is hidden or a timeout ends
        // the test.
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(prizeRecord(folder.bytes(), Design, 0), QByteArray("\"signalled\",1"));
    }

    void stopSignal_dismissesOpenDialog()
    {
        DataFolder folder;
        MainWindow form(folder.filePath());
        const StopSignals stopSignals([&form] { form.closeUnattended(); });
        QVERIFY(!form.start());
        // The signal is raised from the event loop once box.exec() is running, so the box must
        // come back Rejected by the unattended close rather than be answered.
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QMessageBox box(QMessageBox::Information, form.windowTitle(), QStringLiteral("?"),
                        QMessageBox::Ok, &form);
        QCOMPARE(box.exec(), int(QDialog::Rejected));
        QTRY_VERIFY(!form.isVisible());
    }

    void unattendedClose_failedSave_isReportedWithoutDialog()
    {
        DataFolder folder;
        MainWindow form(folder.filePath());
        QVERIFY(!form.start());
        // The folder goes away under the running program: nothing can be written there any more.
        QVERIFY(QDir(folder.path()).removeRecursively());
        // With no dialog to show, the failed save is expected as a warning that names Data.ini;
        // ignoreMessage makes the test require it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Data.ini")));
        form.closeUnattended();
        QVERIFY(!form.isVisible());
        QVERIFY(form.saveFailed());
    }
};

QTEST_MAIN(ClosingTest)
#include "tst_closing.moc"
