#include "prizefileformat.h"
#include "prizetable.h"

#include <benchmark/benchmark.h>

using tessaron::PrizeFileFormat;
using tessaron::PrizeTable;

namespace {

constexpr int RealCharacters = 20;
constexpr int LongestCharacters = (PrizeFileFormat::MaxNameBytes - 1) / 2;

// A player's full file: every slot holds a name of `characters` full-width characters, 20 for
// the longest real names, 127 for the longest the file keeps (with one half-width character
// more, 255 bytes).
PrizeTable fullTable(int characters)
{
    const QString pool
        = QStringLiteral("景品賞品特大ぬいぐるみ①髙橋～クッキー缶入りお菓子詰め合わせ券");
    PrizeTable table;
    int record = 0;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot, ++record) {
            QString name;
            for (int i = 0; i < characters; ++i)
                name += pool[(record + i * 7) % pool.size()];
            if (characters == LongestCharacters)
                name += QLatin1Char('x');
            table.storeEntry(design, slot, name);
            table.setCount(design, slot, quint8(record % 256));
        }
    }
    return table;
}

void decodeFullFile(benchmark::State &state)
{
    const QByteArray text = PrizeFileFormat::encode(fullTable(int(state.range(0))));
    for (auto _ : state) {
        PrizeTable table;
        const auto error = PrizeFileFormat::decode(text, table, QStringLiteral("Data.ini"));
        if (error)
            state.SkipWithError("the benchmark's own file did not read");
        benchmark::DoNotOptimize(table);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(decodeFullFile)
    ->Arg(RealCharacters)
    ->Arg(LongestCharacters)
    ->Unit(benchmark::kMicrosecond);

void encodeFullTable(benchmark::State &state)
{
    const PrizeTable table = fullTable(int(state.range(0)));
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray text = PrizeFileFormat::encode(table);
        size = text.size();
        benchmark::DoNotOptimize(text.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(encodeFullTable)
    ->Arg(RealCharacters)
    ->Arg(LongestCharacters)
    ->Unit(benchmark::kMicrosecond);

} // namespace
