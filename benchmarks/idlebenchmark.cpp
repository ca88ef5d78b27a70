// How often the window wakes the processor while no one uses it, and how soon it notices another
// program's save of Data.ini. The window opens on the offscreen platform on a temporary folder that
// holds a Data.ini, and settles for three seconds.
//
// idleWindow: the event loop then runs for a measured period in which nothing happens, and the
// context switches of the whole process are counted (getrusage(), voluntary and involuntary, every
// thread's, those of threads that ended meanwhile too): a sleeping thread that is woken switches
// in once. The counter per_min is that count as wake-ups a minute, window_per_min the share of
// the window's own thread (/proc/self/task/<pid>/status); the one wake-up of the timer that ends
// the period is left out. The argument says where the keyboard's focus is: 0 on the first panel,
// as the window starts; 1 in the name entry of 景品データ, whose text cursor blinks.
//
// outsideSaveNoticed: another program saves the file as editors do (a new file renamed over it);
// the reported time is how long the window took to keep its version (manual time).
//   <build>/benchmarks/idle_benchmark --benchmark_repetitions=3
#include "app/mainwindow.h"
#include "editor/prizeeditor.h"
#include "format/prizefileformat.h"
#include "format/prizetable.h"
#include "storage/durablefile.h"
#include "storage/recordkeeper.h"
#include "widgets/textbox.h"

#include "formmouse.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <unistd.h>

#include <memory>
#include <optional>

using tessaron::MainWindow;

namespace {

constexpr int Design = 12;
// At rest: Qt's pixmap cache looks every 30 seconds whether the pictures the style drew are still
// in use, and stops once it has let the unused ones go, within a minute of the last paint.
constexpr int RestMs = 65000;
// Until the first look of the watch has run.
constexpr int SettleMs = 3000;
constexpr int IdleMs = 30000;

// The switches of every thread of the process so far.
long processSwitches()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// The switches of the window's thread so far, from the lines of its status
//     voluntary_ctxt_switches:	12
//     nonvoluntary_ctxt_switches:	3
long windowThreadSwitches()
{
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(::getpid()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    long switches = 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("voluntary_ctxt_switches:")
            || line.startsWith("nonvoluntary_ctxt_switches:"))
            switches += line.mid(line.indexOf(':') + 1).trimmed().toLong();
    }
    return switches;
}

void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A window started on a temporary folder's Data.ini, the blank one the program ships.
struct StartedWindow
{
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("Data.ini"));
    std::unique_ptr<MainWindow> form;

    std::optional<QString> start()
    {
        QFile::copy(QStringLiteral(TESSARON_ASSETS "/Data.ini"), file);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        form = std::make_unique<MainWindow>(file);
        return form->start();
    }
};

void idleWindow(benchmark::State &state)
{
    for (auto _ : state) {
        StartedWindow window;
        if (const auto failure = window.start()) {
            state.SkipWithError(qPrintable(*failure));
            return;
        }
        if (state.range(0) == 1) {
            window.form->activateWindow();
            if (!QTest::qWaitForWindowActive(window.form.get())) {
                state.SkipWithError("the window did not become active");
                return;
            }
            // As the user begins a new prize: a design shown, its name to type.
            formmouse::dropDesignOnPreview(*window.form, Design);
            window.form->editor().startNewPrize();
        }
        runEventLoopFor(RestMs);

        const long switchesBefore = processSwitches();
        const long windowBefore = windowThreadSwitches();
        QElapsedTimer period;
        period.start();
        runEventLoopFor(IdleMs);
        const double minutes = double(period.elapsed()) / 60000;
        const long ending = 1;
        state.counters["per_min"] = double(processSwitches() - switchesBefore - ending) / minutes;
        state.counters["window_per_min"]
            = double(windowThreadSwitches() - windowBefore - ending) / minutes;
        state.SetIterationTime(double(period.elapsed()) / 1000);
        window.form->close();
    }
}
BENCHMARK(idleWindow)->Arg(0)->Arg(1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void outsideSaveNoticed(benchmark::State &state)
{
    tessaron::PrizeTable outside;
    outside.setSlot(12, 0, QByteArrayLiteral("Outside"), 1);
    const QByteArray bytes = tessaron::PrizeFileFormat::encode(outside);
    for (auto _ : state) {
        StartedWindow window;
        if (const auto failure = window.start()) {
            state.SkipWithError(qPrintable(*failure));
            return;
        }
        // Any time between two looks of a window that looks at times of its own.
        runEventLoopFor(SettleMs + QRandomGenerator::global()->bounded(1000));
        QEventLoop noticing;
        QObject::connect(&window.form->records(), &tessaron::RecordKeeper::outsideVersionKept,
                         &noticing, &QEventLoop::quit);
        QTimer::singleShot(10000, &noticing, &QEventLoop::quit);
        if (tessaron::DurableFile::replace(window.file, {bytes}, std::nullopt).error) {
            state.SkipWithError("cannot save as another program");
            return;
        }
        QElapsedTimer noticed;
        noticed.start();
        noticing.exec();
        state.SetIterationTime(double(noticed.nsecsElapsed()) / 1e9);
        window.form->close();
    }
}
BENCHMARK(outsideSaveNoticed)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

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
