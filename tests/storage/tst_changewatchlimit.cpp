// The watch on the prize file where the kernel gives no more watches: it looks once a second, and
// another program's change is still noticed. The test runs in a user namespace of its own, whose
// limit of inotify watches (/proc/sys/user/max_inotify_watches) it sets to one before Qt starts:
// the folder gets a watch, the file none. Where the system lets no user namespace be made, it
// skips and says why.
#include "storage/changewatch.h"
#include "storage/recordkeeper.h"

#include "datafolder.h"
#include "keptoutside.h"
#include "manualclock.h"
#include "outsidechanges.h"
#include "recordfiles.h"

#include <QSignalSpy>
#include <QtTest>

#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

using namespace tessaron;
using namespace recordfiles;
using namespace outsidechanges;

namespace {

bool writeText(const char *path, const QByteArray &text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

// Enters a user namespace of its own, as the same user, and lets the whole process hold at most
// watches inotify watches; must run before any thread starts. Returns why it could not.
std::optional<QString> limitInotifyWatches(int watches)
{
    const QByteArray uid = QByteArray::number(::getuid());
    const QByteArray gid = QByteArray::number(::getgid());
    if (::unshare(CLONE_NEWUSER) != 0)
        return QStringLiteral("no user namespace: %1").arg(QString::fromLocal8Bit(strerror(errno)));
    if (!writeText("/proc/self/setgroups", "deny")
        || !writeText("/proc/self/uid_map", uid + " " + uid + " 1")
        || !writeText("/proc/self/gid_map", gid + " " + gid + " 1"))
        return QStringLiteral("the user namespace maps no user");
    if (!writeText("/proc/sys/user/max_inotify_watches", QByteArray::number(watches)))
        return QStringLiteral("the limit of inotify watches cannot be set");
    return std::nullopt;
}

} // namespace

class ChangeWatchLimitTest : public QObject
{
    Q_OBJECT

public:
    explicit ChangeWatchLimitTest(std::optional<QString> notLimited)
        : m_notLimited(std::move(notLimited))
    { }

private slots:
    void watchRefused_pollsAndStillNotices_data()
    {
        QTest::addColumn<OutsideChange>("outsideChange");
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        QTest::newRow("a new file renamed over it") << renamedOver(outside);
        QTest::newRow("written over in place") << writtenInPlace(outside);
    }

    void watchRefused_pollsAndStillNotices()
    {
        QFETCH(OutsideChange, outsideChange);
        if (m_notLimited)
            QSKIP(qPrintable(*m_notLimited));
        // The kernel's refusal, as Qt warns of it.
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("inotify_add_watch.*failed")));
        DataFolder folder;
        ManualClock clock;
        PrizeTable table;
        RecordKeeper keeper(folder.filePath(), table, clock);
        QVERIFY(!keeper.claim());
        QVERIFY(!keeper.load(table));
        ChangeWatch watch(keeper);
        QSignalSpy looked(&keeper, &RecordKeeper::workEnded);
        watch.start();
        QVERIFY(looked.wait(10000));
        QVERIFY(watch.isPolling());

        KeptOutside kept(&keeper);
        const QByteArray outside = bytesOf(tableWith(QStringLiteral("outside")));
        QVERIFY(outsideChange(folder.filePath()));
        QVERIFY(kept.wait(10000));
        QCOMPARE(readBytes(kept.first()), outside);
    }

private:
    const std::optional<QString> m_notLimited;
};

int main(int argc, char **argv)
{
    // The folder's watch, and none for the file.
    auto notLimited = limitInotifyWatches(1);
    QCoreApplication app(argc, argv);
    ChangeWatchLimitTest test(std::move(notLimited));
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_changewatchlimit.moc"
