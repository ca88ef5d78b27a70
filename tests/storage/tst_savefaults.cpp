// Every disk call of a save failing in turn, in both ways of saving, with the disk fault library
// preloaded: the file holds its old table or the new one (or, in place, a part that the journal
// finishes), what the user is told is true, the next save goes through, and the next start finds
// nothing stray.
#include "storage/prizefile.h"
#include "storage/prizefilesession.h"
#include "storage/sessionnotes.h"
#include "storage/systemerror.h"
#include "storage/versionshelf.h"

#include "asnobody.h"
#include "faultydisk.h"
#include "recordfiles.h"
#include "sessionfixtures.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/fsuid.h>
#include <thread>

using namespace tessaron;
using namespace recordfiles;

namespace {

// A folder with Data.ini, and the user's data folder beside it, both watched. In place, the
// folder is root's and the run is nobody's, who may write the file but make nothing beside it.
class Scene
{
public:
    explicit Scene(bool inPlace)
        : m_inPlace(inPlace)
    {
        QDir(m_base.path()).mkdir(QStringLiteral("records"));
        QDir(m_base.path()).mkdir(QStringLiteral("data"));
        m_file = m_base.filePath(QStringLiteral("records/Data.ini"));
        writeBytes(m_file, bytesOf(tableWith(QStringLiteral("opening"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_base.filePath(QStringLiteral("data"))));
        if (inPlace) {
            ::chmod(QFile::encodeName(m_file).constData(), 0666);
            ::chmod(QFile::encodeName(m_base.filePath(QStringLiteral("records"))).constData(),
                    0755);
            [[maybe_unused]] const int owned
                = ::chown(QFile::encodeName(m_base.filePath(QStringLiteral("data"))).constData(),
                          nobody().uid, nobody().gid);
            ::chmod(QFile::encodeName(m_base.path()).constData(), 0755);
            m_asNobody = std::make_unique<AsNobody>();
        }
    }
    ~Scene() { qunsetenv("XDG_DATA_HOME"); }

    QString base() const { return m_base.path(); }
    QString file() const { return m_file; }
    QString dataFolder() const { return m_base.filePath(QStringLiteral("data")); }
    QStringList names() const { return namesIn(QFileInfo(m_file).absolutePath()); }
    // The files the journal of saves in place holds, besides the versions kept there.
    QStringList journal() const
    {
        QStringList found;
        QDirIterator it(m_base.filePath(QStringLiteral("data")), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            if (!KeptVersion::ofFileName({}, name))
                found << name;
        }
        found.removeAll(QStringLiteral("file"));
        return found;
    }

private:
    QTemporaryDir m_base;
    QString m_file;
    bool m_inPlace = false;
    std::unique_ptr<AsNobody> m_asNobody;
};

// Another program that writes the file again and again, each time a new file renamed over it (as
// editors and sync tools do), from a thread of its own, as root, until stopped. Each version holds
// a prize of its own.
class OutsideWriter
{
public:
    explicit OutsideWriter(const QString &file)
        : m_thread([this, file] {
            // A thread starts with the file access of the one that made it; this program is root's.
            ::setfsgid(0);
            ::setfsuid(0);
            for (int each = 0; !m_stop; ++each) {
                const QByteArray bytes = bytesOf(tableWith(QStringLiteral("outside %1").arg(each)));
                const QString written = file + QStringLiteral(".written-elsewhere");
                writeBytes(written, bytes);
                ::chmod(QFile::encodeName(written).constData(), 0666);
                {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    m_wrote << bytes;
                }
                ::rename(QFile::encodeName(written).constData(),
                         QFile::encodeName(file).constData());
                m_versions.fetch_add(1);
                std::this_thread::yield();
            }
        })
    { }
    ~OutsideWriter() { stop(); }

    void waitForAVersion() const
    {
        while (m_versions.load() == 0)
            std::this_thread::yield();
    }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    bool wrote(const QByteArray &bytes) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_wrote.contains(bytes);
    }

private:
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_versions = 0;
    mutable std::mutex m_mutex;
    QList<QByteArray> m_wrote;
    std::thread m_thread;
};

} // namespace

class SaveFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!FaultyDisk::isLoaded())
            QSKIP("needs the disk fault library preloaded (LD_PRELOAD)");
    }

    void everyCallFailing_losesNothingAndTellsTheTruth_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("shortWrite");
        for (const bool inPlace : {false, true}) {
            const QStringList functions = inPlace
                ? QStringList {"write", "fsync", "ftruncate", "fallocate", "rename"}
                : QStringList {"write", "fsync", "fallocate", "rename", "link"};
            for (const QString &function : functions) {
                for (const int error : {EIO, ENOSPC}) {
                    for (const bool shortWrite : {false, true}) {
                        if (shortWrite && function != QLatin1String("write"))
                            continue;
                        QTest::addRow("%s, %s %s%s", inPlace ? "in place" : "replacing",
                                      qPrintable(function), error == EIO ? "EIO" : "ENOSPC",
                                      shortWrite ? " after a short write" : "")
                            << inPlace << function << error << shortWrite;
                    }
                }
            }
        }
    }

    // A save that put the file in place but could not flush its folder says that the file is
    // written, and so does a try to flush it again; the next flush that goes through says
    // nothing more.
    void folderNotFlushed_isToldAsWrittenUntilAFlushGoesThrough()
    {
        const PrizeTable wanted = tableWith(QStringLiteral("wanted"), 2);
        // The fsyncs of a save; the last is its folder's.
        int fsyncs = 0;
        {
            Scene counted(false);
            Run run(counted.file());
            const FaultyDisk disk(counted.base());
            QVERIFY(!run.session.save(wanted).failure);
            fsyncs = disk.calls("fsync");
        }
        Scene scene(false);
        Run run(scene.file());
        std::optional<FaultyDisk> disk(std::in_place, scene.base(), "fsync", -fsyncs, EIO);
        for (const char *save : {"the save", "the save of the same table again"}) {
            const auto outcome = run.session.save(wanted);
            QVERIFY2(outcome.failure, save);
            QCOMPARE(outcome.failure->kind(), PrizeFileError::Kind::NotFlushed);
            const QString message = outcome.failure->message();
            QVERIFY2(message.contains(QStringLiteral("ファイルを書きましたが")),
                     qPrintable(message));
            QVERIFY2(!message.contains(QStringLiteral("元のファイルは変わっていません")),
                     qPrintable(message));
            QCOMPARE(readBytes(scene.file()), bytesOf(wanted));
        }
        disk.reset();
        QVERIFY(!run.session.save(wanted).failure);
        QCOMPARE(readBytes(scene.file()), bytesOf(wanted));
    }

    // The table saved before a save whose folder could not be flushed (an undo, say) is written
    // again: the file holds the unflushed save's.
    void earlierTableAfterAnUnflushedSave_isWritten()
    {
        Scene scene(false);
        Run run(scene.file());
        const PrizeTable first = tableWith(QStringLiteral("first"));
        QVERIFY(!run.session.save(first).failure);
        std::optional<FaultyDisk> disk;
        // The second save flushes its new file, then the folder.
        disk.emplace(scene.base(), "fsync", 2, EIO);
        const auto unflushed = run.session.save(tableWith(QStringLiteral("second")));
        disk.reset();
        QVERIFY(unflushed.failure);
        QCOMPARE(unflushed.failure->kind(), PrizeFileError::Kind::NotFlushed);
        QVERIFY(!run.session.save(first).failure);
        QCOMPARE(readBytes(scene.file()), bytesOf(first));
    }

    void everyCallFailing_losesNothingAndTellsTheTruth()
    {
        QFETCH(bool, inPlace);
        QFETCH(QString, function);
        QFETCH(int, error);
        QFETCH(bool, shortWrite);
        if (inPlace && ::geteuid() != 0)
            QSKIP("needs root: to make a folder that lets the user write the file only");
        const QByteArray opening = bytesOf(tableWith(QStringLiteral("opening")));
        const QByteArray wanted = bytesOf(tableWith(QStringLiteral("wanted"), 2));
        const QByteArray later = bytesOf(tableWith(QStringLiteral("later"), 3));

        int failedCalls = 0;
        for (int nth = 1;; ++nth) {
            Scene scene(inPlace);
            std::optional<PrizeFileSession::SaveOutcome> outcome;
            {
                Run run(scene.file());
                std::optional<FaultyDisk> disk(std::in_place, scene.base(), qPrintable(function),
                                               nth, error, shortWrite);
                outcome = run.session.save(tableWith(QStringLiteral("wanted"), 2));
                const int calls = disk->calls(qPrintable(function));
                disk.reset();
                if (calls < nth)
                    break;
                ++failedCalls;
                const QString at = QStringLiteral("call %1 of %2").arg(nth).arg(function);
                const QByteArray now = readBytes(scene.file());

                if (!outcome->failure) {
                    QVERIFY2(now == wanted, qPrintable(at));
                } else {
                    const QString message = outcome->failure->message();
                    // Never blamed on another program.
                    QVERIFY2(!message.contains(changedElsewhereCause()), qPrintable(message));
                    QVERIFY2(!outcome->cause.isEmpty(), qPrintable(at));
                    if (message.contains(QStringLiteral("元のファイルは変わっていません")))
                        QVERIFY2(now == opening, qPrintable(at + QLatin1Char(' ') + message));
                    else if (!message.contains(QStringLiteral("書きかけ")))
                        QVERIFY2(now == wanted, qPrintable(at + QLatin1Char(' ') + message));
                }

                // The next save goes through, whatever the failure left.
                const auto next = run.session.save(tableWith(QStringLiteral("later"), 3));
                QVERIFY2(!next.failure,
                         next.failure ? qPrintable(at + QLatin1Char(' ') + next.failure->message())
                                      : "");
                QCOMPARE(readBytes(scene.file()), later);
            }
            // The next start finds nothing stray and nothing to offer.
            Run next(scene.file());
            QVERIFY(!next.session.leftover());
            QVERIFY2(!next.session.startNote() || inPlace,
                     qPrintable(next.session.startNote().value_or(QString())));
            QCOMPARE(readBytes(scene.file()), later);
            // Beside the file: this run's lock, and its versions: the file as it was opened.
            QStringList names = scene.names();
            names.removeAll(QStringLiteral("Data.ini.lock"));
            if (names.removeAll(QStringLiteral("Data.ini.versions")) > 0) {
                for (const QString &version : versionsOf(scene.file())) {
                    QVERIFY2(KeptVersion::ofFileName({}, version), qPrintable(version));
                    QCOMPARE(readBytes(versionPath(scene.file(), version)), opening);
                }
            }
            QCOMPARE(names, QStringList {"Data.ini"});
            if (inPlace)
                QVERIFY2(scene.journal().isEmpty(), qPrintable(scene.journal().join(u' ')));
        }
        QVERIFY2(failedCalls > 0 || (!inPlace && function == QLatin1String("link"))
                     || (inPlace && function == QLatin1String("rename")),
                 "no call of the save was made to fail");
    }

    // Every call of the folders of versions (beside the file, and the user's own) failing in turn,
    // or every call from one on, while another program writes the file again and again: the run's
    // saves go through and lose none of its records, every version of another program's that the
    // run saw is kept somewhere the user is told of, and no note says what is not so.
    void versionFoldersFailing_whileAnotherProgramWrites_data()
    {
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QString>("function");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("broken");
        for (const bool inPlace : {false, true}) {
            for (const char *function :
                 {"open", "mkdir", "write", "fsync", "rename", "link", "fallocate"}) {
                for (const int error : {EIO, ENOSPC, EROFS}) {
                    for (const bool broken : {false, true}) {
                        QTest::addRow("%s, %s %s%s", inPlace ? "in place" : "replacing", function,
                                      qPrintable(SystemError {error}.text()),
                                      broken ? " from then on" : "")
                            << inPlace << QString::fromLatin1(function) << error << broken;
                    }
                }
            }
        }
    }

    void versionFoldersFailing_whileAnotherProgramWrites()
    {
        QFETCH(bool, inPlace);
        QFETCH(QString, function);
        QFETCH(int, error);
        QFETCH(bool, broken);
        if (inPlace && ::geteuid() != 0)
            QSKIP("needs root: to make a folder that lets the user write the file only");
        const PrizeTable mine = [] {
            PrizeTable table = tableWith(QStringLiteral("mine"), 2);
            table.setSlot(13, 0, "added by the run", 1);
            return table;
        }();
        int failedCalls = 0;
        for (int nth = 1;; ++nth) {
            Scene scene(inPlace);
            QTemporaryDir temporary;
            qputenv("TMPDIR", QFile::encodeName(temporary.path()));
            Run run(scene.file());
            const QString versions = scene.file() + QStringLiteral(".versions");
            const QString home = VersionShelf::usersFolderOf(scene.file());
            std::optional<FaultyDisk> disk(std::in_place,
                                           QStringList {versions, scene.dataFolder()},
                                           qPrintable(function), broken ? -nth : nth, error);
            OutsideWriter writer(scene.file());
            QStringList notes;
            QStringList details;
            QStringList keptAt;
            writer.waitForAVersion();
            if (const auto change = run.session.noticeOutsideChange()) {
                notes << change->notes;
                details << change->details;
                if (!change->keptAt.isEmpty())
                    keptAt << change->keptAt;
            }
            const auto outcome = run.session.save(mine);
            writer.stop();
            const int calls = disk->calls(qPrintable(function));
            disk.reset();
            qunsetenv("TMPDIR");
            if (calls < nth)
                break;
            ++failedCalls;
            const QString at = QStringLiteral("call %1 of %2").arg(nth).arg(function);
            // Never waits on another program's version: the save goes through. In place it first
            // keeps its way back in the user's folder, and where that cannot be written it says
            // so and writes nothing.
            const QString failure = outcome.failure ? outcome.failure->message() : QString();
            QVERIFY2(!outcome.failure
                         || (inPlace && failure.contains(QStringLiteral("元に戻すための控え"))),
                     qPrintable(at + QLatin1Char(' ') + failure));
            notes << outcome.notes;
            details << outcome.details;
            QVERIFY2(keptAt.size() == 1 && writer.wrote(readBytes(keptAt.first())), qPrintable(at));

            // What each note says is so.
            const QStringList kept = namesIn(versions) + namesIn(home);
            const auto holdsAVersion = [&](const QString &name) {
                for (const QString &folder : {versions, home}) {
                    const QString path = folder + QLatin1Char('/') + name;
                    if (QFileInfo::exists(path) && writer.wrote(readBytes(path)))
                        return true;
                }
                return false;
            };
            for (const QString &note : std::as_const(notes)) {
                const QString message = at + QStringLiteral(": ") + note;
                if (note.startsWith(keptChangedNote({}))) {
                    QVERIFY2(holdsAVersion(note.mid(keptChangedNote({}).size())),
                             qPrintable(message));
                } else if (note.startsWith(backupFailedNote({}))) {
                    QVERIFY2(kept.filter(QStringLiteral("opened-")).isEmpty(), qPrintable(message));
                } else if (note == versionsAtHomeNote(QStringLiteral("Data.ini.versions"))) {
                    QVERIFY2(!namesIn(home).filter(QStringLiteral(".ini")).isEmpty(),
                             qPrintable(message));
                } else {
                    QVERIFY2(note.startsWith(othersCopiedNote({})), qPrintable(message));
                    QVERIFY2(!details.isEmpty(), qPrintable(message));
                }
            }
            // Each copy, or each version left beside the file, is where the error output says.
            static const QRegularExpression named(
                QStringLiteral("、(/.+) (?:に写しました|のまま残しました)$"));
            for (const QString &detail : std::as_const(details)) {
                const QString path = named.match(detail).captured(1);
                QVERIFY2(!path.isEmpty() && writer.wrote(readBytes(path)),
                         qPrintable(at + QStringLiteral(": ") + detail));
            }

            // The last outside version, if the writer came after the save, is merged with the
            // run's records now. The writer's tables lack them: taken away by its change, they
            // are kept as a version first, or, where that cannot be, written as they are.
            const auto last = run.session.save(mine);
            QVERIFY2(!last.failure, qPrintable(at));
            bool keptBefore = false;
            for (const QString &folder : {versions, home}) {
                for (const QString &name : namesIn(folder).filter(QStringLiteral("before-merge-")))
                    keptBefore = keptBefore
                        || readBytes(folder + QLatin1Char('/') + name) == bytesOf(mine);
            }
            QVERIFY2(keptBefore || holdsRecordsOf(readBytes(scene.file()), mine), qPrintable(at));
        }
        QVERIFY2(failedCalls > 0 || function == QLatin1String("link")
                     || function == QLatin1String("fallocate"),
                 "no call of the folders of versions was made to fail");
    }

    // A disk that breaks in the middle of a save in place, so that not even the old bytes can be
    // put back: the user is told the file is half written and where its way back is, and the
    // next start finishes the save from the journal.
    void inPlaceWriteBrokenHalfWay_isFinishedAtTheNextStart()
    {
        if (::geteuid() != 0)
            QSKIP("needs root: to make a folder that lets the user write the file only");
        const QByteArray wanted = bytesOf(tableWith(QStringLiteral("wanted"), 2));
        Scene scene(true);
        {
            Run run(scene.file());
            std::optional<FaultyDisk> disk;
            // The file's folder only: the journal in the user's folder stays whole.
            disk.emplace(QFileInfo(scene.file()).absolutePath(), "write", -1, EIO, true);
            const auto outcome = run.session.save(tableWith(QStringLiteral("wanted"), 2));
            disk.reset();
            QVERIFY(outcome.failure);
            const QString message = outcome.failure->message();
            QVERIFY2(message.contains(QStringLiteral("書きかけ")), qPrintable(message));
            QVERIFY2(!message.contains(QStringLiteral("変わっていません")), qPrintable(message));
            QVERIFY2(message.contains(QStringLiteral("tessaron")), qPrintable(message));
            QVERIFY(readBytes(scene.file()) != wanted);
        }
        Run next(scene.file());
        QCOMPARE(readBytes(scene.file()), wanted);
        QCOMPARE(next.session.startNote().value_or(QString()), finishedSaveNote());
        QVERIFY2(scene.journal().isEmpty(), qPrintable(scene.journal().join(u' ')));
    }
};

QTEST_GUILESS_MAIN(SaveFaultsTest)
#include "tst_savefaults.moc"
