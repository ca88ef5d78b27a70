// How long 記録の履歴 takes to open with 100 versions kept: the window made, the folder listed,
// shown and drawn (grab(), which draws every row in sight and so works out their differences, and
// those of the version chosen), and gone again. Beside it, what working out the differences of
// every version at once would cost, which the window does not do. On the offscreen platform,
// which draws as a screen does.
#include "format/cp932codec.h"
#include "format/prizefileformat.h"
#include "format/recorddifferences.h"
#include "history/historywindow.h"
#include "storage/keptversion.h"
#include "storage/prizefile.h"
#include "storage/versionshelf.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tessaron;

namespace {

constexpr int Versions = 100;

// A player's records of some years: 20 prizes of 10 full-width characters in each design.
PrizeTable records(int seed)
{
    const QString pool
        = QStringLiteral("景品賞品特大ぬいぐるみ髙橋クッキー缶入りお菓子詰め合わせ券");
    PrizeTable table;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < 20; ++slot) {
            QString name;
            for (int i = 0; i < 10; ++i)
                name += pool[(design * 41 + slot + i * 7) % pool.size()];
            table.setSlot(design, slot, Cp932Codec::encode(name),
                          quint8((design + slot + seed) % 50));
        }
    }
    return table;
}

// Data.ini and 100 versions, each of other counts, with a prize or two fewer.
class Folder
{
public:
    Folder()
    {
        writeFile(m_dir.filePath(QStringLiteral("Data.ini")), records(0));
        const QString versions = m_dir.filePath(QStringLiteral("Data.ini.versions"));
        QDir().mkdir(versions);
        const QDateTime first(QDate(2026, 9, 1), QTime(10, 0));
        for (int version = 1; version <= Versions; ++version) {
            PrizeTable table = records(version);
            table.removeEntry(8 + version % 32, version % 20);
            const QString name
                = KeptVersion::stemOf(KeptVersion::Kind::Opened, first.addSecs(version * 3600))
                + KeptVersion::suffix();
            writeFile(versions + QLatin1Char('/') + name, table);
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

Folder &folder()
{
    static Folder made;
    return made;
}

PrizeTable today()
{
    PrizeTable table;
    if (PrizeFile::load(folder().file(), table))
        qFatal("cannot read the records");
    return table;
}

void openHistory(benchmark::State &state)
{
    const PrizeTable records = today();
    const VersionShelf shelf = VersionShelf::besideFile(folder().file());
    for (auto _ : state) {
        HistoryWindow window(records);
        window.showVersionsOf(shelf);
        window.show();
        benchmark::DoNotOptimize(window.grab());
    }
}
// The first in the process pays for the fonts and the pictures as a run's first opening does.
BENCHMARK(openHistory)->Name("openHistory/first")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(openHistory)->Name("openHistory/again")->Unit(benchmark::kMillisecond)->UseRealTime();

void everyVersionsDifferences(benchmark::State &state)
{
    const PrizeTable records = today();
    const QList<KeptVersion> versions = VersionShelf::besideFile(folder().file()).list();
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
