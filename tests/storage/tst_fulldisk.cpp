// A full disk, a small tmpfs that only root may mount: a save as the user goes is noted in the help
// label with its cause, and at closing Retry saves once space is freed; the version of the file as
// it was opened, which the full disk would not take, is in the user's own folder.
#include "app/mainwindow.h"
#include "storage/versionshelf.h"
#include "widgets/label.h"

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
        if (::geteuid() != 0)
            QSKIP("needs root to mount a small tmpfs");
        SmallDisk disk;
        if (!disk.error().isEmpty())
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: ") + disk.error()));
        const QString file = disk.filePath(QStringLiteral("Data.ini"));
        QVERIFY(QFile::copy(QStringLiteral(TESSARON_ASSETS "/Data.ini"), file));
        const QByteArray blank = readBytes(file);
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));

        MainWindow form(file);
        QVERIFY(!form.start());
        disk.fill();
        addPrize(form, QStringLiteral("Ruby"));
        QTRY_VERIFY_WITH_TIMEOUT(
            form.helpLabel()->text().contains(QStringLiteral("ディスクに空きがありません")), 10000);
        QCOMPARE(readBytes(file), blank);

        QString boxText;
        const BoxAnswer answer([&](QMessageBox *box) {
            boxText = box->text();
            disk.free();
            box->button(QMessageBox::Retry)->click();
        });
        form.close();
        QCOMPARE(answer.count(), 1);
        QVERIFY2(boxText.contains(QStringLiteral("ディスクに空きがありません")),
                 qPrintable(boxText));
        QVERIFY(!form.saveFailed());
        QCOMPARE(prizeRecord(readBytes(file), Design, 0), QByteArray("\"Ruby\",1"));
        QStringList names = namesIn(disk.path());
        names.removeAll(QStringLiteral("Data.ini.versions"));
        QCOMPARE(names, QStringList {"Data.ini"});
        const QList<KeptVersion> versions = VersionShelf::besideFile(file).list();
        QCOMPARE(versions.size(), 1);
        QCOMPARE(versions.first().kind, KeptVersion::Kind::Opened);
        QVERIFY2(versions.first().path.startsWith(data.path()), qPrintable(versions.first().path));
        QCOMPARE(readBytes(versions.first().path), blank);
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_MAIN(FullDiskTest)
#include "tst_fulldisk.moc"
