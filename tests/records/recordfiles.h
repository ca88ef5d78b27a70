#pragma once

#include "prizes/prizefileformat.h"
#include "prizes/prizetable.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

// Files of the records tests: bytes in and out, and what a folder holds.
namespace recordfiles {

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A table whose only prize is name, in design 12's first slot (line 165 of the file).
inline tessaron::PrizeTable tableWith(const QString &name, int count = 1)
{
    tessaron::PrizeTable table;
    table.storeEntry(12, 0, name);
    table.setCount(12, 0, quint8(count));
    return table;
}

inline QByteArray bytesOf(const tessaron::PrizeTable &table)
{
    return tessaron::PrizeFileFormat::encode(table);
}

// Every name in folder, hidden ones too, sorted.
inline QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

inline ino_t inodeOf(const QString &path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

} // namespace recordfiles
