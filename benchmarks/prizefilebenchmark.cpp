#include "format/cp932codec.h"
#include "format/prizefileformat.h"
#include "format/prizename.h"
#include "format/prizetable.h"
#include "storage/prizefilesession.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using tessaron::Cp932Codec;
using tessaron::PrizeFileFormat;
using tessaron::PrizeFileSession;
using tessaron::PrizeTable;

namespace {

// Bytes a name: 20 full-width characters for the longest real names, the most the name entry
// takes, and the room the file has for each name (its largest file).
constexpr int RealBytes = 40;
constexpr int TypedBytes = tessaron::NameCheck::MaxTypedNameBytes;
constexpr int RoomBytes = PrizeFileFormat::RoomPerName;

// A player's full file: every slot holds a name of `bytes` bytes, full-width characters with a
// half-width one at the end of an odd length.
PrizeTable fullTable(int bytes)
{
    const QString pool
        = QStringLiteral("景品賞品特大ぬいぐるみ①髙橋～クッキー缶入りお菓子詰め合わせ券");
    PrizeTable table;
    int record = 0;
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot, ++record) {
            QString name;
            for (int i = 0; i < bytes / 2; ++i)
                name += pool[(record + i * 7) % pool.size()];
            if (bytes % 2 == 1)
                name += QLatin1Char('x');
            table.setSlot(design, slot, Cp932Codec::encode(name), quint8(record % 256));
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
    ->Arg(RealBytes)
    ->Arg(TypedBytes)
    ->Arg(RoomBytes)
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
    ->Arg(RealBytes)
    ->Arg(TypedBytes)
    ->Arg(RoomBytes)
    ->Unit(benchmark::kMicrosecond);

// The copy of the table that a save takes on the window's thread, to write on its own: the names'
// bytes are shared, not copied.
void copyFullTable(benchmark::State &state)
{
    const PrizeTable table = fullTable(int(state.range(0)));
    for (auto _ : state) {
        PrizeTable copy = table;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(copyFullTable)->Arg(RealBytes)->Arg(RoomBytes)->Unit(benchmark::kMicrosecond);

// One save as the user goes, on the disk of the temporary folder: the check for other programs'
// changes, the new file written and flushed, swapped in, the folder flushed. It runs on the save
// thread; the window waits for it only as it closes.
void saveFullTableAsYouGo(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Data.ini"));
    const PrizeTable tables[2] = {fullTable(RealBytes), PrizeTable()};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(PrizeFileFormat::encode(tables[1])) < 0)
        state.SkipWithError("cannot write the benchmark's file");
    file.close();
    PrizeFileSession session(path);
    PrizeTable loaded;
    if (session.claim() || session.load(loaded))
        state.SkipWithError("cannot open the benchmark's file");
    int turn = 0;
    for (auto _ : state) {
        if (session.save(tables[turn]).failure)
            state.SkipWithError("a save failed");
        turn = 1 - turn;
    }
}
BENCHMARK(saveFullTableAsYouGo)->Unit(benchmark::kMillisecond);

} // namespace
