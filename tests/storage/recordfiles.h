#pragma once

#include "format/prizefileformat.h"
#include "format/prizetable.h"

#include "cp932.h"
#include "filebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Files of the records tests: the tables in them, and what a folder holds.
namespace recordfiles {

// A table whose only prize is name, in design 12's first slot (line 165 of the file).
inline tessaron::PrizeTable tableWith(const QString &name, int count = 1)
{
    tessaron::PrizeTable table;
    table.setSlot(12, 0, cp932(name), quint8(count));
    return table;
}

// table with a prize another program added after the last entry of design 20, which the window
// tests leave free.
inline tessaron::PrizeTable withOutsidePrize(tessaron::PrizeTable table,
                                             const QString &name = QStringLiteral("Outside"))
{
    table.setSlot(20, table.entryCount(20), cp932(name), 1);
    return table;
}

// Prizes of one design in turn, each with count 1: the records of a save that merged another
// program's version with its own.
inline tessaron::PrizeTable tableWith(const QStringList &names)
{
    tessaron::PrizeTable table;
    for (int slot = 0; slot < names.size(); ++slot)
        table.setSlot(12, slot, cp932(names[slot]), 1);
    return table;
}

inline QByteArray bytesOf(const tessaron::PrizeTable &table)
{
    return tessaron::PrizeFileFormat::encode(table);
}

// Whether bytes read as a whole table that holds every record of table's, each prize in its design
// with its count, wherever its slot: what a save that merged another program's records wrote of
// the run's.
inline bool holdsRecordsOf(const QByteArray &bytes, const tessaron::PrizeTable &table)
{
    tessaron::PrizeTable read;
    if (tessaron::PrizeFileFormat::decode(bytes, read, QStringLiteral("Data.ini")))
        return false;
    for (int design = tessaron::PrizeTable::FirstDesign; design <= tessaron::PrizeTable::LastDesign;
         ++design) {
        for (int slot = 0; slot < table.entryCount(design); ++slot) {
            if (table.nameBytes(design, slot).isEmpty())
                continue;
            bool found = false;
            for (int other = 0; other < read.entryCount(design) && !found; ++other) {
                found = read.nameBytes(design, other) == table.nameBytes(design, slot)
                    && read.count(design, other) == table.count(design, slot);
            }
            if (!found)
                return false;
        }
    }
    return true;
}

// Every name in folder, hidden ones too, sorted.
inline QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The versions kept of the prize file file, in its folder of versions "<file>.versions", sorted;
// given a kind ("opened", "changed" ...), those of that kind.
inline QStringList versionsOf(const QString &file, const QString &kind = {})
{
    const QStringList names = QDir(file + QStringLiteral(".versions")).entryList(QDir::Files);
    if (kind.isEmpty())
        return names;
    QStringList ofKind;
    for (const QString &name : names) {
        if (name.startsWith(kind + QLatin1Char('-')))
            ofKind << name;
    }
    return ofKind;
}

// A version of the prize file file by its name.
inline QString versionPath(const QString &file, const QString &name)
{
    return file + QStringLiteral(".versions/") + name;
}

inline ino_t inodeOf(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

// A folder of its own as the user's data folder (XDG_DATA_HOME) while it lives: where versions go
// that the folder beside the file does not take.
class DataHome
{
public:
    DataHome() { qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path())); }
    ~DataHome() { qunsetenv("XDG_DATA_HOME"); }
    DataHome(const DataHome &) = delete;
    DataHome &operator=(const DataHome &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Files may grow no larger than `bytes` while it lives, so saves fail (with EFBIG) as on a full
// disk, for any user and on every thread.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_restore);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_restore;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    void lift()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_restore);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_restore {};
    void (*m_handler)(int) = nullptr;
};

} // namespace recordfiles
