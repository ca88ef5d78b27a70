#include "format/cp932codec.h"
#include "format/prizefileformat.h"
#include "format/prizefiletext.h"
#include "format/prizename.h"
#include "format/prizetable.h"
#include "storage/filestamp.h"
#include "storage/keptversion.h"
#include "storage/prizefilesession.h"
#include "storage/versionshelf.h"

#include "filebytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

using tessaron::Cp932Codec;
using tessaron::PrizeFileFormat;
using tessaron::PrizeFileSession;
using tessaron::PrizeFileText;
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

// The two hashes a save could stamp its bytes with, over the largest file (82 MiB): SHA-256 (0),
// which earlier versions of the program used, and XXH3 of 128 bits (1), which it uses now.
void hashLargestFile(benchmark::State &state)
{
    const PrizeFileText text(fullTable(RoomBytes));
    const bool fast = state.range(0) == 1;
    qsizetype size = 0;
    for (const QByteArrayView piece : text.pieces())
        size += piece.size();
    for (auto _ : state) {
        const QByteArray hash = fast ? tessaron::FileStamp::hashOf(text.pieces())
                                     : tessaron::FileStamp::earlierHashOf(text.pieces());
        benchmark::DoNotOptimize(hash.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(hashLargestFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The full table with every count one more, the same size on the disk.
PrizeTable countedUp(PrizeTable table, int by = 1)
{
    for (int design = PrizeTable::FirstDesign; design <= PrizeTable::LastDesign; ++design) {
        for (int slot = 0; slot < PrizeTable::SlotCount; ++slot)
            table.setCount(design, slot, quint8(table.count(design, slot) + by));
    }
    return table;
}

// One save of the largest file (1312 names of 65,535 bytes, 82 MiB) through the session, as the
// save thread runs it, after the first save of the run (which keeps the file as it was opened):
// the check for other programs' changes, the new file written and flushed, swapped in, the file
// swapped out judged and removed, the folder flushed. Measured in the process's processor time,
// with the bytes read from files during a save (read_bytes).
void saveLargestFile(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Data.ini"));
    const PrizeTable tables[2] = {fullTable(RoomBytes), countedUp(fullTable(RoomBytes))};
    if (!writeBytes(path, PrizeFileFormat::encode(countedUp(tables[0], 2))))
        state.SkipWithError("cannot write the benchmark's file");
    PrizeFileSession session(path);
    PrizeTable loaded;
    if (session.claim() || session.load(loaded) || session.save(tables[1]).failure)
        state.SkipWithError("cannot open the benchmark's file");
    int turn = 0;
    qint64 read = 0;
    for (auto _ : state) {
        const qint64 before = bytesReadSoFar();
        if (session.save(tables[turn]).failure)
            state.SkipWithError("a save failed");
        read += bytesReadSoFar() - before;
        turn = 1 - turn;
    }
    state.counters["read_bytes"]
        = benchmark::Counter(double(read), benchmark::Counter::kAvgIterations);
}
BENCHMARK(saveLargestFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The least a save of the same bytes can cost: written to a new file, flushed, renamed over the
// file; no hash, no check, no folder flushed.
void writeLargestFileAlone(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Data.ini"));
    const QByteArray newName = QFile::encodeName(path + QStringLiteral(".new"));
    const PrizeFileText texts[2]
        = {PrizeFileText(fullTable(RoomBytes)), PrizeFileText(countedUp(fullTable(RoomBytes)))};
    int turn = 0;
    for (auto _ : state) {
        const int fd = ::open(newName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        bool written = fd >= 0;
        for (const QByteArrayView piece : texts[turn].pieces()) {
            for (qsizetype done = 0; written && done < piece.size();) {
                const ssize_t wrote = ::write(fd, piece.data() + done, size_t(piece.size() - done));
                written = wrote > 0;
                done += wrote;
            }
        }
        written = written && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!written || ::rename(newName.constData(), QFile::encodeName(path).constData()) != 0)
            state.SkipWithError("cannot write the benchmark's file");
        turn = 1 - turn;
    }
}
BENCHMARK(writeLargestFileAlone)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The table with the name of one record (counted through the designs' slots) spelled otherwise,
// in as many bytes: a file of the same size.
PrizeTable respelled(PrizeTable table, int record)
{
    const int design = PrizeTable::FirstDesign + record / PrizeTable::SlotCount;
    const int slot = record % PrizeTable::SlotCount;
    QByteArray name = table.nameBytes(design, slot).toByteArray();
    name.replace(0, 2, Cp932Codec::encode(QStringLiteral("歌")));
    table.setSlot(design, slot, name, table.count(design, slot));
    return table;
}

// A file of 1312 names of 30,000 bytes (39 MiB) with 20 versions of its size kept, each other
// bytes; made once for every run of the benchmark, as it takes long where each version kept
// reads the others.
struct KeptVersionsFolder
{
    static constexpr int NameBytes = 30000;
    static constexpr int Versions = 20;

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("Data.ini"));
    PrizeTable tables[2] = {fullTable(NameBytes), respelled(fullTable(NameBytes), Versions)};
    qsizetype size = PrizeFileFormat::encode(tables[0]).size();
    QStringList kept;
    bool made = false;
    // Which table the file holds now.
    int turn = 0;

    KeptVersionsFolder()
    {
        const auto shelf = tessaron::VersionShelf::besideFile(path);
        const QDateTime now = QDateTime::currentDateTime();
        if (!writeBytes(path, PrizeFileFormat::encode(tables[0])))
            return;
        for (int each = 0; each < Versions; ++each) {
            const auto version = shelf.keep(tessaron::KeptVersion::Kind::BeforeRestore,
                                            PrizeFileText(respelled(tables[0], each)).pieces(),
                                            now.addSecs(-600 - 60 * each));
            if (std::holds_alternative<tessaron::SystemError>(version))
                return;
        }
        kept = QDir(shelf.folder()).entryList(QDir::Files);
        made = kept.size() == Versions;
    }
};

// The first save of a run that changes the file, with 20 versions of the file's size kept: it
// keeps the file as it was opened, after looking for a version that holds those bytes already.
// read_files: the files' worth of bytes read during the save.
void firstSaveWithVersionsKept(benchmark::State &state)
{
    static KeptVersionsFolder scene;
    if (!scene.made)
        state.SkipWithError("cannot keep the benchmark's versions");
    const QString versions = scene.path + QStringLiteral(".versions");
    qint64 read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            PrizeFileSession session(scene.path);
            PrizeTable loaded;
            if (session.claim() || session.load(loaded))
                state.SkipWithError("cannot open the benchmark's file");
            state.ResumeTiming();
            const qint64 before = bytesReadSoFar();
            if (session.save(scene.tables[1 - scene.turn]).failure)
                state.SkipWithError("a save failed");
            read += bytesReadSoFar() - before;
            state.PauseTiming();
        }
        scene.turn = 1 - scene.turn;
        // The version of the file as it was opened goes, for the next run to keep it again.
        for (const QString &name : QDir(versions).entryList(QDir::Files)) {
            if (!scene.kept.contains(name))
                QFile::remove(versions + QLatin1Char('/') + name);
        }
        state.ResumeTiming();
    }
    state.counters["read_files"]
        = benchmark::Counter(double(read) / double(scene.size), benchmark::Counter::kAvgIterations);
}
BENCHMARK(firstSaveWithVersionsKept)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
