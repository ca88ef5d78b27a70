// The watch on the prize file, with the keeper and without a window: another program's change is
// noticed as the kernel tells of it, with no polling on a local disk, whether the file is renamed
// over, written in place, appended to or made again after it was removed, one change after another,
// while the keeper is busy with other work, and where the folder has moved; the keeper's own saves
// are no other program's change. Which file systems the kernel tells of is a table.
#include "storage/changewatch.h"
#include "storage/recordkeeper.h"

#include "datafolder.h"
#include "faultydisk.h"
#include "keptoutside.h"
#include "manualclock.h"
#include "outsidechanges.h"
#include "prizerecords.h"
#include "recordfiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace tessaron;
using namespace recordfiles;
using namespace outsidechanges;

namespace {
constexpr int Design = 12;
} // namespace

class ChangeWatchTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        m_watch.reset();
        m_keeper.reset();
        m_clock.reset();
        m_folder.reset();
    }

    void fileSystemTellsChanges_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<bool>("tells");
        QTest::newRow("ext4") << quint32(0xEF53) << true;
        QTest::newRow("XFS") << quint32(0x58465342) << true;
        QTest::newRow("Btrfs") << quint32(0x9123683E) << true;
        QTest::newRow("tmpfs") << quint32(0x01021994) << true;
        QTest::newRow("overlayfs") << quint32(0x794C7630) << true;
        QTest::newRow("NFS") << quint32(0x6969) << false;
        QTest::newRow("SMB") << quint32(0x517B) << false;
        QTest::newRow("CIFS") << quint32(0xFF534D42) << false;
        QTest::newRow("SMB2") << quint32(0xFE534D42) << false;
        QTest::newRow("FUSE (sshfs, a desktop's network folders, virtiofs)")
            << quint32(0x65735546) << false;
        QTest::newRow("9P") << quint32(0x01021997) << false;
        QTest::newRow("Ceph") << quint32(0x00C36400) << false;
        QTest::newRow("AFS (kernel)") << quint32(0x5346414F) << false;
        QTest::newRow("AFS (OpenAFS)") << quint32(0x6B414653) << false;
        QTest::newRow("Coda") << quint32(0x73757245) << false;
        QTest::newRow("NCP") << quint32(0x564C) << false;
        QTest::newRow("OCFS2") << quint32(0x7461636F) << false;
        QTest::newRow("GFS2") << quint32(0x01161970) << false;
        QTest::newRow("Lustre") << quint32(0x0BD00BD0) << false;
        QTest::newRow("VirtualBox shared folder") << quint32(0x786F4256) << false;
    }

    void fileSystemTellsChanges()
    {
        QFETCH(quint32, type);
        QFETCH(bool, tells);
        QCOMPARE(tessaron::fileSystemTellsChanges(type), tells);
    }

    void outsideChange_isNoticedWithoutPolling_data()
    {
        QTest::addColumn<OutsideChange>("outsideChange");
        QTest::addColumn<QByteArray>("outsideBytes");
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        const QByteArray blank = readBytes(QStringLiteral(TESSARON_ASSETS "/Data.ini"));
        QTest::newRow("a new file renamed over it, as editors save")
            << renamedOver(outside) << outside;
        QTest::newRow("written over in place") << writtenInPlace(outside) << outside;
        QTest::newRow("appended to") << appended("\r\n") << blank + "\r\n";
        QTest::newRow("removed, then made anew") << removedAndMadeAnew(outside) << outside;
    }

    void outsideChange_isNoticedWithoutPolling()
    {
        QFETCH(OutsideChange, outsideChange);
        QFETCH(QByteArray, outsideBytes);
        startWatching();
        QVERIFY(!m_watch->isPolling());
        KeptOutside kept(m_keeper.get());
        QVERIFY(outsideChange(m_folder->filePath()));
        QVERIFY(kept.wait(10000));
        QCOMPARE(readBytes(kept.first()), outsideBytes);
        QVERIFY(!m_watch->isPolling());
    }

    // A file renamed over the watched one is another file, which must be watched anew for the
    // writes that follow.
    void changesOneAfterAnother_areEachNoticed()
    {
        startWatching();
        KeptOutside kept(m_keeper.get());
        const QList<QByteArray> versions {bytesOf(tableWith(QStringLiteral("renamed over"))),
                                          bytesOf(tableWith(QStringLiteral("written over"))),
                                          bytesOf(tableWith(QStringLiteral("written over")))
                                              + "\r\n"};
        QVERIFY(renamedOver(versions.at(0))(m_folder->filePath()));
        QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 1, 10000);
        QVERIFY(writtenInPlace(versions.at(1))(m_folder->filePath()));
        QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 2, 10000);
        QVERIFY(appended("\r\n")(m_folder->filePath()));
        QTRY_COMPARE_WITH_TIMEOUT(kept.size(), 3, 10000);
        for (int at = 0; at < versions.size(); ++at)
            QCOMPARE(readBytes(kept.at(at)), versions.at(at));
        QVERIFY(!m_watch->isPolling());
    }

    // Removed, the file has no watch left: its folder tells when it is back.
    void fileMadeAgainAfterItWasRemoved_isNoticed()
    {
        startWatching();
        QSignalSpy looked(m_keeper.get(), &RecordKeeper::workEnded);
        QVERIFY(QFile::remove(m_folder->filePath()));
        QVERIFY(looked.wait(10000));
        KeptOutside kept(m_keeper.get());
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        QVERIFY(writeBytes(m_folder->filePath(), outside));
        QVERIFY(kept.wait(10000));
        QCOMPARE(readBytes(kept.first()), outside);
        QVERIFY(!m_watch->isPolling());
    }

    // The keeper keeps a version slowly (every fsync takes 200 ms) as the other program saves:
    // the look it refused meanwhile is made once it is done.
    void changeWhileTheKeeperIsBusy_isNoticedAfterwards()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded with slow fsyncs (see CMakeLists.txt)");
        startWatching();
        const FaultyDisk disk(
            QStringList {m_folder->path(), m_folder->filePath() + QStringLiteral(".versions")});
        bool versionKept = false;
        m_keeper->keepVersion(KeptVersion::Kind::BeforeRestore, tableWith(QStringLiteral("kept")),
                              this, [&](const RecordKeeper::Kept &) { versionKept = true; });
        KeptOutside kept(m_keeper.get());
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        QVERIFY(writtenInPlace(outside)(m_folder->filePath()));
        QVERIFY(kept.wait(10000));
        QVERIFY(versionKept);
        QCOMPARE(readBytes(kept.first()), outside);
    }

    // A save renames a new file over the old one, as other programs do: the look it is followed
    // by finds the file as the keeper wrote it.
    void ownSave_isNoOutsideChange()
    {
        startWatching();
        KeptOutside kept(m_keeper.get());
        QSignalSpy notKept(m_keeper.get(), &RecordKeeper::outsideVersionNotKept);
        QSignalSpy looked(m_keeper.get(), &RecordKeeper::workEnded);
        QSignalSpy saved(m_keeper.get(), &RecordKeeper::saveEnded);
        m_table.setSlot(Design, 0, cp932(QStringLiteral("Ruby")), 1);
        m_keeper->changed();
        QVERIFY(saved.wait(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!looked.isEmpty(), 10000);
        QCOMPARE(prizeRecord(m_folder->bytes(), Design, 0), QByteArray("\"Ruby\",1"));
        QVERIFY(kept.isEmpty());
        QVERIFY(notKept.isEmpty());
    }

    // The user moves the folder while the window is open; the save that follows finds it, and
    // another program's save there is noticed.
    void movedFolder_isWatchedWhereItWent()
    {
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        const QString before = parent.filePath(QStringLiteral("before"));
        const QString after = parent.filePath(QStringLiteral("after"));
        QVERIFY(QDir().mkdir(before));
        const QString file = before + QStringLiteral("/Data.ini");
        QVERIFY(QFile::copy(QStringLiteral(TESSARON_ASSETS "/Data.ini"), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        startWatching(file);
        QVERIFY(QDir().rename(before, after));
        QSignalSpy saved(m_keeper.get(), &RecordKeeper::saveEnded);
        m_table.setSlot(Design, 0, cp932(QStringLiteral("Ruby")), 1);
        m_keeper->changed();
        QVERIFY(saved.wait(10000));
        QCOMPARE(m_keeper->target(), after + QStringLiteral("/Data.ini"));

        KeptOutside kept(m_keeper.get());
        PrizeTable outside = m_table;
        outside.setSlot(Design, 1, cp932(QStringLiteral("outside")), 1);
        QVERIFY(renamedOver(bytesOf(outside))(m_keeper->target()));
        QVERIFY(kept.wait(10000));
        QCOMPARE(readBytes(kept.first()), bytesOf(outside));
        QVERIFY(!m_watch->isPolling());
    }

private:
    // The keeper holds the file, read, and the watch has made its first look.
    void startWatching(const QString &file = {})
    {
        m_folder = std::make_unique<DataFolder>();
        m_clock = std::make_unique<ManualClock>();
        m_table = PrizeTable();
        m_keeper = std::make_unique<RecordKeeper>(file.isEmpty() ? m_folder->filePath() : file,
                                                  m_table, *m_clock);
        QVERIFY(!m_keeper->claim());
        QVERIFY(!m_keeper->load(m_table));
        // Another program's records merged as the window merges them, before any save.
        connect(m_keeper.get(), &RecordKeeper::outsideRecordsFound, m_keeper.get(),
                [this](const PrizeFileSession::OutsideRecords &records) {
                    m_table = mergeRecords(records.from, records.to, m_table).table;
                });
        m_watch = std::make_unique<ChangeWatch>(*m_keeper);
        QSignalSpy looked(m_keeper.get(), &RecordKeeper::workEnded);
        m_watch->start();
        QVERIFY(looked.wait(10000));
    }

    std::unique_ptr<DataFolder> m_folder;
    std::unique_ptr<ManualClock> m_clock;
    PrizeTable m_table;
    std::unique_ptr<RecordKeeper> m_keeper;
    std::unique_ptr<ChangeWatch> m_watch;
};

QTEST_GUILESS_MAIN(ChangeWatchTest)
#include "tst_changewatch.moc"
