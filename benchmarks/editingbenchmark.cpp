// The window's longest pause while the user edits the prize lists on a slow disk: every fsync in
// the data folder takes 800 ms, as on a USB stick, an old hard disk or a network share. A burst of
// edits (prizes added, counted, removed, the removal undone) runs from the event loop for eight
// seconds, one every 100 ms, while the saves as the user goes run beside it; a timer that fires
// every 2 ms measures how long the window went without answering. The goal: at most 50 ms.
//
// The reported time of each run is that longest pause (manual time). The counter longest_busy is
// the most processor time the window's thread spent between two beats: on a machine whose cores
// other work keeps busy, the system may leave the window waiting for a core well past the beat's
// 2 ms, which is no work of the window's. The counter saves says how many
// saves ran meanwhile, slow_fsyncs how many fsyncs were slowed. The disk is slowed by the disk
// fault library (tests/diskfaults), which must be loaded before the C library: started without
// it, the benchmark starts itself again with it. The window runs on the offscreen platform.
//   <build>/benchmarks/editing_benchmark --benchmark_repetitions=5
#include "app/mainwindow.h"
#include "editor/prizeeditor.h"
#include "storage/recordkeeper.h"
#include "widgets/listbox.h"
#include "widgets/textbox.h"
#include "widgets/updown.h"

#include "diskfaults.h"
#include "formmouse.h"
#include "pausemeter.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using tessaron::MainWindow;

namespace {

constexpr int Design = 12;
constexpr int StepMs = 100;
constexpr int EditingMs = 8000;

template <typename Function> Function faultLibrary(const char *name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
}

// One cycle of the user's edits, a step every StepMs: a prize added, counted up six times, another
// added, the first removed, and the removal undone.
std::vector<std::function<void(MainWindow &)>> editingCycle()
{
    const auto add = [](const QString &name) {
        return [name](MainWindow &form) {
            form.editor().startNewPrize();
            form.editor().nameEntry()->setText(name);
            QTest::keyClick(form.editor().nameEntry(), Qt::Key_Return);
        };
    };
    const auto countUp = [](MainWindow &form) {
        const tessaron::UpDown *spinner = form.editor().countSpinner();
        const QPoint up = spinner->mapTo(&form, spinner->upArrowRect().center());
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, up);
    };
    std::vector<std::function<void(MainWindow &)>> cycle {
        add(QStringLiteral("ルビー")),
        [](MainWindow &form) {
            formmouse::clickItem(form, form.editor().prizeList()->count() - 1);
        },
    };
    cycle.insert(cycle.end(), 6, countUp);
    cycle.push_back(add(QStringLiteral("真珠")));
    cycle.push_back([](MainWindow &form) {
        formmouse::clickItem(form, form.editor().prizeList()->count() - 2);
        form.editor().removeSelectedEntry();
    });
    cycle.push_back([](MainWindow &form) { form.undoStack().undo(); });
    return cycle;
}

void editingOnASlowDisk(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("Data.ini"));
        QFile::copy(QStringLiteral(TESSARON_ASSETS "/Data.ini"), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        MainWindow form(file);
        if (const auto failure = form.start()) {
            state.SkipWithError(qPrintable(*failure));
            return;
        }
        formmouse::dropDesignOnPreview(form, Design);
        faultLibrary<decltype(&diskfaults_arm)>("diskfaults_arm")(
            QFile::encodeName(QFileInfo(folder.path()).canonicalFilePath()).constData(), nullptr, 0,
            0, 0);
        QSignalSpy saves(&form.records(), &tessaron::RecordKeeper::saveEnded);

        PauseMeter pauses;
        const auto cycle = editingCycle();
        pauses.measureSteps(EditingMs, StepMs,
                            [&](int step) { cycle[std::size_t(step) % cycle.size()](form); });

        state.SetIterationTime(double(pauses.longestPauseNanoseconds()) / 1e9);
        state.counters["longest_busy_ms"] = double(pauses.longestBusyNanoseconds()) / 1e6;
        state.counters["saves"] = double(saves.count());
        state.counters["slow_fsyncs"]
            = faultLibrary<decltype(&diskfaults_calls)>("diskfaults_calls")("fsync");
        // The window saves what is left as it closes, and waits for the disk then.
        form.close();
        faultLibrary<decltype(&diskfaults_disarm)>("diskfaults_disarm")();
    }
}
BENCHMARK(editingOnASlowDisk)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (!faultLibrary<decltype(&diskfaults_arm)>("diskfaults_arm")) {
        ::setenv("LD_PRELOAD", TESSARON_DISKFAULTS_LIBRARY, 1);
        ::setenv("TESSARON_DISKFAULTS", "slow_fsync_ms=800", 1);
        ::execv("/proc/self/exe", argv);
        std::perror("editing_benchmark: cannot start itself with the disk fault library");
        return 1;
    }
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
