// A full disk, a small tmpfs that only root may mount: a save as the user goes is noted in the help
// label with its cause, and at closing Retry saves once space is freed.
#include "engine/label.h"
#include "window/form1.h"

#include "boxanswer.h"
#include "recordfiles.h"
#include "smalldisk.h"
#include "windowdriver.h"

#include <QPushButton>
#include <QtTest>

using namespace tessaron;
using namespace recordfiles;
using namespace windowdriver;

class FullDiskTest : public QObject
{
    Q_OBJECT

private slots:
    void fullDisk_isNotedAndRetrySavesOnceThereIsRoom()
    {
        // The mount needs root; elsewhere the test is skipped, not failed.
        if (::geteuid() != 0)
            QSKIP("needs root to mount a small tmpfs");
        SmallDisk disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + disk.error()));
        const QString file = disk.filePath(QStringLiteral("Data.ini"));
        QVERIFY(QFile::copy(QStringLiteral(TESSARON_ASSETS "/Data.ini"), file));
        const QByteArray blank = readBytes(file);

        Form1 form(file);
        QVERIFY(!form.start());
        // Filled after start, so the load has already succeeded and only the save that addPrize
        // brings meets the full disk.
        disk.fill();
        addPrize(form, QStringLiteral("Ruby"));
        // Waits up to 1500 ms for the help label's note; the file must still hold the copied
        // bytes.
        QTRY_VERIFY_WITH_TIMEOUT(
            form.Label1()->text().contains(QStringLiteral("ディスクに空きがありません")), 1500);
        QCOMPARE(readBytes(file), blank);

        QString boxText;
        // Runs when the closing box shows: space is freed before Retry is pressed, so the retried
        // save can succeed.
        const BoxAnswer answer([&](QMessageBox *box) {
            boxText = box->text();
            disk.free();
            box->button(QMessageBox::Retry)->click();
        });
        form.close();
        // One box only: a second would mean the retry failed as well.
        QCOMPARE(answer.count(), 1);
        QVERIFY2(boxText.contains(QStringLiteral("ディスクに空きがありません")),
                 qPrintable(boxText));
        QVERIFY(!form.saveFailed());
        QCOMPARE(prizeRecord(readBytes(file), Design, 0), QByteArray("\"Ruby\",1"));
        // Only the file and its versions folder are left; the version recorded as opened holds the
        // copied bytes.
        QCOMPARE(namesIn(disk.path()), (QStringList {"Data.ini", "Data.ini.versions"}));
        QCOMPARE(readBytes(versionPath(file, versionsOf(file, QStringLiteral("opened")).value(0))),
                 blank);
    }
};

QTEST_MAIN(FullDiskTest)
#include "tst_fulldisk.moc"
