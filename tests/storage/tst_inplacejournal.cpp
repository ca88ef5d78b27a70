// The journal of saves in place, at the start after a crash: a file holding pieces of the save is
// finished, one the save never touched or finished is left, and one another program wrote since
// is left too, the save's bytes kept beside the others.
#include "storage/inplacejournal.h"

#include "recordfiles.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace tessaron;
using namespace recordfiles;

// Each row writes the file as a crash might leave it after a journal has begun, then a second
// journal on the same path recovers it.
class InPlaceJournalTest : public QObject
{
    Q_OBJECT

private slots:
    void recover_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("recovery");
        QTest::addColumn<QByteArray>("fileAfterwards");
        // The two sizes differ so rows can grow the file (9000 to 10000 bytes) as well as shrink
        // it.
        const QByteArray before = QByteArray(10000, 'b');
        const QByteArray after = QByteArray(9000, 'a');
        using Recovery = InPlaceJournal::Recovery;
        QTest::newRow("the save never began")
            << before << after << before << int(Recovery::None) << before;
        QTest::newRow("the save was whole")
            << before << after << after << int(Recovery::None) << after;
        // The file is 4096 bytes of the save then 5904 of the old bytes, 10000 in all, so recovery
        // must write the rest of the save.
        QTest::newRow("cut off after its first block")
            << before << after << after.left(4096) + before.mid(4096) << int(Recovery::Finished)
            << after;
        // Here the save grows 9000 'a' bytes into 10000 'b' bytes: the first 4096 are still 'a'
        // and 5904 zeros fill the reserved space up to 10000, and recovery still finishes to the
        // save's bytes.
        QTest::newRow("cut off with space reserved, not written")
            << after << before << after.left(4096) + QByteArray(5904, '\0')
            << int(Recovery::Finished) << before;
        const QByteArray other = bytesOf(tableWith(QStringLiteral("another program's")));
        QTest::newRow("another program wrote it since")
            << before << after << other << int(Recovery::Kept) << other;
    }

    void recover()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(QByteArray, file);
        QFETCH(int, recovery);
        QFETCH(QByteArray, fileAfterwards);
        QTemporaryDir data;
        // The data home is pointed at a temporary folder for the run and cleared at the end.
        qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
        QTemporaryDir records;
        const QString target = records.filePath(QStringLiteral("Data.ini"));
        QVERIFY(writeBytes(target, before));

        InPlaceJournal journal(target);
        // A false result means the journal began.
        QVERIFY(!journal.begin({before}, {after}));
        // The crash state is written only after begin, so the journal records the save before the
        // file changes.
        QVERIFY(writeBytes(target, file));
        const int fd = ::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC);
        // The fd is opened read-write so recovery can finish the file through it.
        QCOMPARE(int(InPlaceJournal(target).recover(fd)), recovery);
        ::close(fd);
        QCOMPARE(readBytes(target), fileAfterwards);

        QStringList left;
        QDirIterator it(journal.folder(), QDir::Files);
        while (it.hasNext())
            left << QFileInfo(it.next()).fileName();
        // The entry named file is dropped before the check, so only leftovers are compared.
        left.removeAll(QStringLiteral("file"));
        if (recovery == int(InPlaceJournal::Recovery::Kept)) {
            QCOMPARE(left.size(), 1);
            // A kept save is one pending- file holding the save's bytes.
            QVERIFY2(left.first().startsWith(QStringLiteral("pending-")), qPrintable(left.first()));
            QCOMPARE(readBytes(journal.folder() + QLatin1Char('/') + left.first()), after);
        } else {
            QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
        }
        qunsetenv("XDG_DATA_HOME");
    }
};

QTEST_GUILESS_MAIN(InPlaceJournalTest)
#include "tst_inplacejournal.moc"
