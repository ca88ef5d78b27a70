// Start-up cost of Tessaron's window against a plain Qt window of the same size showing one
// Japanese label in the same font, which is what any window with Japanese text pays for its fonts;
// and, for reference, against the same window empty. The time from process start to the first
// painted frame, and the process's peak memory. Each run starts a fresh process, so that the peak
// memory is that one window's and every run pays the whole start-up, dynamic loading included.
//
// Needs a display (run.sh starts Xvfb) and runs in a folder holding a blank Data.ini. Pass
// --benchmark_repetitions=N --benchmark_enable_random_interleaving=true for medians of runs taken
// in turn at random; the summary after Google Benchmark's table compares them with the goal: at
// most 1.2 times the Japanese label's time and at most 7 MiB more memory. The windows run at the
// scale that QT_SCALE_FACTOR gives them, all three alike.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char **environ;

namespace {

// Against the window with the Japanese label.
constexpr double MaxTimeRatio = 1.2;
constexpr double MaxExtraMebibytes = 7;

struct StartupRun
{
    double secondsToFirstFrame = 0;
    double peakMebibytes = 0;
    double cpuSeconds = 0;
};

long long monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double seconds(const timeval &time)
{
    return time.tv_sec + time.tv_usec / 1e6;
}

// Starts program, reads the moment of its first frame from its output and waits for it to end.
// Returns nothing, and says why on standard error, when the program failed.
std::optional<StartupRun> runOnce(const std::string &program)
{
    int output[2];
    if (pipe(output) != 0) {
        std::perror("pipe");
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    char *arguments[] = {const_cast<char *>(program.c_str()), nullptr};

    const long long started = monotonicNanoseconds();
    pid_t child = 0;
    const int spawnError
        = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawnError != 0) {
        close(output[0]);
        std::cerr << program << ": cannot start: " << std::strerror(spawnError) << '\n';
        return std::nullopt;
    }

    std::string text;
    char buffer[64];
    for (ssize_t count; (count = read(output[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(count));
    close(output[0]);

    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        std::cerr << program << ": ended without a first frame (status " << status << ")\n";
        return std::nullopt;
    }
    StartupRun run;
    run.secondsToFirstFrame = (std::stoll(text) - started) / 1e9;
    run.peakMebibytes = usage.ru_maxrss / 1024.0; // ru_maxrss is in KiB
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return run;
}

void firstFrame(benchmark::State &state, const std::string &program)
{
    for (auto _ : state) {
        const auto run = runOnce(program);
        if (!run) {
            state.SkipWithError("the window did not start");
            break;
        }
        state.SetIterationTime(run->secondsToFirstFrame);
        state.counters["peak_MiB"] = run->peakMebibytes;
        state.counters["cpu_ms"] = run->cpuSeconds * 1000;
    }
}

// Google Benchmark's table, then one summary of the three windows' medians (or single runs) and
// the goal.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    // In colour only on a terminal, so that a table sent to a file or a pipe reads as plain text.
    SummaryReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular)
    { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median))
                continue;
            Figures &figures = m_figures[run.run_name.function_name];
            if (median || !figures.fromMedian) {
                figures = {run.GetAdjustedRealTime(), run.counters.at("peak_MiB").value, median,
                           run.repetitions};
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const auto minimal = m_figures.find(MinimalName);
        const auto japanese = m_figures.find(MinimalJapaneseName);
        const auto tessaron = m_figures.find(TessaronName);
        std::ostream &out = GetOutputStream();
        if (minimal == m_figures.end() || japanese == m_figures.end()
            || tessaron == m_figures.end()) {
            out << "\nNo comparison: a window did not start.\n";
            return;
        }
        const char *factor = std::getenv("QT_SCALE_FACTOR");
        const char *scale = factor && *factor ? factor : "1";
        char line[200];
        if (tessaron->second.fromMedian) {
            std::snprintf(line, sizeof line, "\nMedians of %lld runs at scale %s:\n",
                          static_cast<long long>(tessaron->second.runs), scale);
        } else {
            std::snprintf(line, sizeof line, "\nSingle runs at scale %s:\n", scale);
        }
        out << line;
        std::snprintf(line, sizeof line, "%-30s %14s %16s\n", "", "first frame", "peak memory");
        out << line;
        for (const auto &[name, figures] : {*minimal, *japanese, *tessaron}) {
            std::snprintf(line, sizeof line, "%-30s %11.1f ms %12.1f MiB\n", name.c_str(),
                          figures.milliseconds, figures.peakMebibytes);
            out << line;
        }
        const double timeRatio = tessaron->second.milliseconds / japanese->second.milliseconds;
        const double extraMemory = tessaron->second.peakMebibytes - japanese->second.peakMebibytes;
        const bool met = timeRatio <= MaxTimeRatio && extraMemory <= MaxExtraMebibytes;
        std::snprintf(line, sizeof line, "%-30s %13.2fx %+12.1f MiB\n",
                      "tessaron vs minimal_japanese", timeRatio, extraMemory);
        out << line;
        std::snprintf(line, sizeof line, "%-30s %13.2fx %+12.1f MiB   %s\n", "goal (at most)",
                      MaxTimeRatio, MaxExtraMebibytes, met ? "met" : "MISSED");
        out << line;
        // The empty window, for reference: no window with text comes near it.
        std::snprintf(line, sizeof line, "%-30s %13.2fx %+12.1f MiB\n",
                      "tessaron vs minimal_window",
                      tessaron->second.milliseconds / minimal->second.milliseconds,
                      tessaron->second.peakMebibytes - minimal->second.peakMebibytes);
        out << line;
    }

    static inline const std::string MinimalName = "minimal_window";
    static inline const std::string MinimalJapaneseName = "minimal_japanese";
    static inline const std::string TessaronName = "tessaron_window";

private:
    struct Figures
    {
        double milliseconds = 0;
        double peakMebibytes = 0;
        bool fromMedian = false;
        int64_t runs = 1;
    };
    std::map<std::string, Figures> m_figures;
};

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!std::filesystem::exists("Data.ini")) {
        std::cerr
            << "Run this in a folder that holds a blank Data.ini: the window reads it at start.\n";
        return 1;
    }

    const std::map<std::string, std::string> programs = {
        {SummaryReporter::MinimalName, STARTUP_MINIMAL_PROGRAM},
        {SummaryReporter::MinimalJapaneseName, STARTUP_MINIMAL_JAPANESE_PROGRAM},
        {SummaryReporter::TessaronName, STARTUP_TESSARON_PROGRAM},
    };
    for (const auto &[name, program] : programs) {
        // One unmeasured start of each fills the caches (fontconfig's, the file system's) that
        // every later start finds full, as on a desktop.
        if (!runOnce(program))
            return 1;
        benchmark::RegisterBenchmark(name.c_str(), firstFrame, program)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
