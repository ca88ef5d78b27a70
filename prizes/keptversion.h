#pragma once

#include "prizes/durablefile.h"
#include "prizes/systemerror.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

namespace tessaron {

// A version of the prize file kept beside it, never in its place and never over another file:
// "<target>.<kind>-YYYYMMDD-HHMMSS", with "-2", "-3" ... after it when the name is taken. Each is
// a whole prize file that the program and earlier ones read.
class KeptVersion
{
public:
    enum class Kind {
        // Another program's version, found at the file's name when this run saved.
        Changed,
        // A save of this program that a crash cut off before it took the file's place, and that
        // the user did not take back.
        Unfinished,
        // The file as it was when the user took back such a save instead.
        Replaced,
    };

    // "changed", "pending", "replaced": the part of the name that tells the kind.
    static QString nameOf(Kind kind);

    // Moves the file at from to a new name for target's version of kind, taken at when.
    static std::variant<QString, SystemError> move(const QString &target, Kind kind,
                                                   const QString &from, const QDateTime &when);
    // Writes bytes as a new version of target's, with owner's owner and mode.
    static std::variant<QString, SystemError> write(const QString &target, Kind kind,
                                                    const QByteArray &bytes,
                                                    const std::optional<FileOwner> &owner,
                                                    const QDateTime &when);
};

} // namespace tessaron
