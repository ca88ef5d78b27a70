#pragma once

#include "storage/durablefile.h"

#include "filebytes.h"

#include <QFile>
#include <QMetaType>

#include <functional>
#include <optional>

// What another program does to the prize file while the window is open, the ways programs save:
// each makes the change to the file at the path it is given, and says whether it could.
namespace outsidechanges {

using OutsideChange = std::function<bool(const QString &file)>;

// A new file renamed over it, as editors and sync tools save.
inline OutsideChange renamedOver(const QByteArray &bytes)
{
    return [bytes](const QString &file) {
        return !tessaron::DurableFile::replace(file, {bytes}, std::nullopt).error;
    };
}

inline OutsideChange writtenInPlace(const QByteArray &bytes)
{
    return [bytes](const QString &file) { return writeBytes(file, bytes); };
}

inline OutsideChange appended(const QByteArray &bytes)
{
    return [bytes](const QString &file) {
        QFile opened(file);
        return opened.open(QIODevice::Append) && opened.write(bytes) == bytes.size();
    };
}

inline OutsideChange removedAndMadeAnew(const QByteArray &bytes)
{
    return [bytes](const QString &file) { return QFile::remove(file) && writeBytes(file, bytes); };
}

} // namespace outsidechanges

Q_DECLARE_METATYPE(outsidechanges::OutsideChange)
