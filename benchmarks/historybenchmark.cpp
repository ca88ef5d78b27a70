// What 記録の履歴 costs the window's thread, on the offscreen platform, which draws as a screen
// does:
// - openHistory: opened with 100 versions of a typical file kept: the window made, the folder
//   listed, shown and drawn (grab()), until every row in sight shows what differs and the
//   version chosen its differences; the first in a run, and again.
// - openManyVersions: the same with 5,000 versions kept; the time reported is the processor time
//   of the window's thread (the counter wall_ms says how long it took).
// - openLargeVersions: the same with 20 versions of a 40 MB file (names of 31,000 bytes); the
//   counter rss_growth_mib is the peak memory of the process while it opens, above what it held
//   before (today's records, read, among it).
// - editLargeVersions: the main window on that 40 MB file with 記録の履歴 open, edited from its
//   event loop every 100 ms for eight seconds (a prize added, counted, renamed, removed, the
//   removal undone, the table replaced and that undone), while its saves run beside it; the time
//   reported is the window's longest pause (PauseMeter), the counter longest_busy_ms the most
//   processor time its thread took in one pause.
// Beside them, what working out the differences of 100 versions at once would cost, which the
// window does not do.
//   <build>/benchmarks/history_benchmark --benchmark_repetitions=5
#include "app/mainwindow.h"
#include "app/recordhistory.h"
#include "format/cp932codec.h"
#include "format/prizefileformat.h"
#include "format/recorddifferences.h"
#include "history/historywindow.h"
#include "history/versionlistmodel.h"
#include "records/prizerecords.h"
#include "storage/keptversion.h"
#include "storage/prizefile.h"
#include "storage/versionshelf.h"
#include "widgets/label.h"

#include "pausemeter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

using namespace tessaron;

namespace {

const QString Pool = QStringLiteral("景品賞品特大ぬいぐるみ髙橋クッキー缶入りお菓子詰め合わせ券");

// A player's records of some years: 20 prizes of 10 full-width characters in each design.
PrizeTable typicalRecords(int seed)
{
    PrizeTable table;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < 20; ++slot) {
            QString name;
            for (int i = 0; i < 10; ++i)
                name += Pool[(design * 41 + slot + i * 7) % Pool.size()];
            table.setSlot(design, slot, Cp932Codec::encode(name),
                          quint8((design + slot + seed) % 50));
        }
    }
    return table;
}

// A version of the typical records, of other counts, with a prize fewer.
PrizeTable typicalVersion(int version)
{
    PrizeTable table = typicalRecords(version % 50);
    table.removeEntry(8 + version % 32, version % 20);
    return table;
}

// The design whose list has room in the large records: the edits go there.
constexpr int EditedDesign = 8;
constexpr int FreeSlots = 10;
constexpr int LargeNameBytes = 31000;

// Records of about 40 MB: every slot but the last ten of EditedDesign holds a name of
// LargeNameBytes bytes, its place first.
const PrizeTable &largeRecords()
{
    static const PrizeTable table = [] {
        const QByteArray filler = Cp932Codec::encode(QString(LargeNameBytes / 2, u'賞'));
        PrizeTable made;
        for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
            const int named = design == EditedDesign ? PrizeTable::SlotCount - FreeSlots
                                                     : PrizeTable::SlotCount;
            for (int slot = 0; slot < named; ++slot) {
                const QByteArray place = QByteArray::number(design * 100 + slot);
                made.setSlot(design, slot, place + filler.first(LargeNameBytes - place.size()),
                             quint8((design + slot) % 50));
            }
        }
        return made;
    }();
    return table;
}

// A version of the large records a few edits before: a few counts lower, a prize that was
// removed since.
PrizeTable largeVersion(int version)
{
    PrizeTable table = largeRecords();
    for (int edit = 0; edit <= version % 5; ++edit) {
        const int design = PrizeTable::FirstDesign + (version * 3 + edit) % PrizeTable::DesignCount;
        table.setCount(design, edit, quint8(table.count(design, edit) + 1));
    }
    table.setSlot(EditedDesign, PrizeTable::SlotCount - FreeSlots - 1 + version % 2,
                  Cp932Codec::encode(QStringLiteral("外した景品")), 1);
    return table;
}

// Data.ini holding today's records and its folder of versions, newest the last made.
class Folder
{
public:
    Folder(const PrizeTable &today, int versions, const std::function<PrizeTable(int)> &versionOf,
           KeptVersion::Kind kind, const QDateTime &first, int secondsApart)
    {
        writeFile(file(), today);
        const QString folder = file() + QStringLiteral(".versions");
        QDir().mkdir(folder);
        for (int version = 1; version <= versions; ++version) {
            const QString name
                = KeptVersion::stemOf(kind, first.addSecs(qint64(version) * secondsApart))
                + KeptVersion::suffix();
            writeFile(folder + QLatin1Char('/') + name, versionOf(version));
        }
    }

    QString file() const { return m_dir.filePath(QStringLiteral("Data.ini")); }

private:
    static void writeFile(const QString &path, const PrizeTable &table)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(PrizeFileFormat::encode(table)) < 0)
            qFatal("cannot write %s", qPrintable(path));
    }

    QTemporaryDir m_dir;
};

const QDateTime TypicalFirst(QDate(2026, 9, 1), QTime(10, 0));

Folder &typicalFolder()
{
    static Folder made(typicalRecords(0), 100, typicalVersion, KeptVersion::Kind::Opened,
                       TypicalFirst, 3600);
    return made;
}

Folder &manyVersionsFolder()
{
    static Folder made(typicalRecords(0), 5000, typicalVersion, KeptVersion::Kind::Opened,
                       TypicalFirst, 600);
    return made;
}

// Kept in the last minutes, as versions of a kind the window's own saves do not keep, so that none
// is let go while the window saves.
Folder &largeFolder()
{
    static Folder made(largeRecords(), 20, largeVersion, KeptVersion::Kind::BeforeRestore,
                       QDateTime::currentDateTime().addSecs(-30 * 60), 60);
    return made;
}

PrizeTable readRecords(const Folder &folder)
{
    PrizeTable table;
    if (PrizeFile::load(folder.file(), table))
        qFatal("cannot read the records");
    return table;
}

// Whether every row of the list of versions in sight shows what differs, and the version chosen
// its differences.
bool workedOut(const HistoryWindow &window)
{
    const QTableView *list = window.versionList();
    const QAbstractItemModel *versions = list->model();
    const int first = std::max(0, list->rowAt(0));
    int last = list->rowAt(list->viewport()->height() - 1);
    if (last < 0)
        last = versions->rowCount() - 1;
    const QString coming = QStringLiteral("計算中…");
    for (int row = first; row <= last; ++row) {
        if (versions->index(row, VersionListModel::DifferenceColumn).data().toString() == coming)
            return false;
    }
    return window.totals()->text() != coming;
}

void waitUntilWorkedOut(const HistoryWindow &window)
{
    if (!QTest::qWaitFor([&] { return workedOut(window); }, 600000))
        qFatal("the summaries of 記録の履歴 did not come");
}

// The memory the process holds now, and at most since the peak was last set back, in MiB.
double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

void resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Made, listed, shown and drawn, until worked out; the window's thread's processor time and the
// time it took, and the peak memory above that before.
void openOn(benchmark::State &state, const Folder &folder, bool reportThreadTime)
{
    const PrizeTable records = readRecords(folder);
    const VersionShelf shelf = VersionShelf::besideFile(folder.file());
    double wallMs = 0;
    double growth = 0;
    for (auto _ : state) {
        resetPeakMemory();
        const double before = statusMiB("VmRSS:");
        QElapsedTimer clock;
        clock.start();
        const qint64 cpu = threadCpuNanoseconds();
        {
            HistoryWindow window(records);
            window.showVersionsOf(shelf);
            window.show();
            benchmark::DoNotOptimize(window.grab());
            waitUntilWorkedOut(window);
            if (reportThreadTime)
                state.SetIterationTime(double(threadCpuNanoseconds() - cpu) / 1e9);
            wallMs += double(clock.nsecsElapsed()) / 1e6;
            growth = std::max(growth, statusMiB("VmHWM:") - before);
        }
    }
    state.counters["wall_ms"] = wallMs / double(state.iterations());
    state.counters["rss_growth_mib"] = growth;
}

void openHistory(benchmark::State &state)
{
    openOn(state, typicalFolder(), false);
}
// The first in the process pays for the fonts and the pictures as a run's first opening does.
BENCHMARK(openHistory)->Name("openHistory/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(openHistory)->Name("openHistory/again")->Unit(benchmark::kMillisecond)->UseRealTime();

void openManyVersions(benchmark::State &state)
{
    openOn(state, manyVersionsFolder(), true);
}
BENCHMARK(openManyVersions)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void openLargeVersions(benchmark::State &state)
{
    openOn(state, largeFolder(), true);
    state.counters["file_mib"] = double(QFileInfo(largeFolder().file()).size()) / (1024 * 1024);
}
BENCHMARK(openLargeVersions)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

constexpr int StepMs = 100;
constexpr int EditingMs = 8000;

// One cycle of edits of EditedDesign, a step every StepMs.
std::vector<std::function<void(PrizeRecords &)>> editingCycle()
{
    const auto added = [](PrizeRecords &records) {
        return PrizePlace {EditedDesign, records.table().entryCount(EditedDesign) - 1};
    };
    const auto countUp = [added](PrizeRecords &records) {
        const PrizePlace place = added(records);
        records.setCount(place, quint8(records.table().count(place.design, place.slot) + 1));
    };
    return {
        [](PrizeRecords &records) {
            records.add({EditedDesign, records.table().entryCount(EditedDesign)},
                        Cp932Codec::encode(QStringLiteral("ルビー")));
        },
        countUp,
        countUp,
        [added](PrizeRecords &records) {
            records.rename(added(records), Cp932Codec::encode(QStringLiteral("真珠")));
        },
        [added](PrizeRecords &records) { records.remove(added(records)); },
        [](PrizeRecords &records) { records.undoStack().undo(); },
        [](PrizeRecords &records) {
            PrizeTable table = records.table();
            table.setCount(20, 3, quint8(table.count(20, 3) + 7));
            records.replace(table, QStringLiteral("benchmark"));
        },
        [](PrizeRecords &records) { records.undoStack().undo(); },
        [added](PrizeRecords &records) { records.remove(added(records)); },
    };
}

void editLargeVersions(benchmark::State &state)
{
    for (auto _ : state) {
        MainWindow form(largeFolder().file());
        if (const auto failure = form.start()) {
            state.SkipWithError(qPrintable(*failure));
            return;
        }
        form.show();
        form.history().open();
        waitUntilWorkedOut(*form.history().window());

        PauseMeter pauses;
        const auto cycle = editingCycle();
        const int edits = pauses.measureSteps(EditingMs, StepMs, [&](int step) {
            cycle[std::size_t(step) % cycle.size()](form.prizeRecords());
        });
        state.SetIterationTime(double(pauses.longestPauseNanoseconds()) / 1e9);
        state.counters["longest_busy_ms"] = double(pauses.longestBusyNanoseconds()) / 1e6;
        state.counters["edits"] = double(edits);
        // Back to the records as they were, for the next run; the window saves as it closes.
        while (form.undoStack().canUndo())
            form.undoStack().undo();
        form.close();
    }
}
BENCHMARK(editLargeVersions)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void everyVersionsDifferences(benchmark::State &state)
{
    const PrizeTable records = readRecords(typicalFolder());
    const QList<KeptVersion> versions = VersionShelf::besideFile(typicalFolder().file()).list();
    for (auto _ : state) {
        for (const KeptVersion &version : versions) {
            PrizeTable table;
            PrizeFile::load(version.path, table);
            benchmark::DoNotOptimize(DifferenceCount(recordDifferences(table, records)));
        }
    }
}
BENCHMARK(everyVersionsDifferences)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
