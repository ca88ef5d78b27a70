#pragma once

#include "storage/systemerror.h"

#include <QString>

#include <cerrno>
#include <optional>
#include <variant>

namespace tessaron {

// Puts a file at stem, or at "stem-2", "stem-3" ... the first name that is free, each followed by
// suffix ("opened-20261213-101500-2.ini"): place(name) makes the file there and refuses a name that
// is taken with EEXIST, so that no file is ever replaced. Up to 99 names; past them, EEXIST.
template <typename Place>
std::variant<QString, SystemError> placeAtFreeName(const QString &stem, Place place,
                                                   const QString &suffix = {})
{
    constexpr int Names = 99;
    for (int number = 1; number <= Names; ++number) {
        const QString name
            = (number == 1 ? stem : stem + QLatin1Char('-') + QString::number(number)) + suffix;
        const std::optional<SystemError> error = place(name);
        if (!error)
            return name;
        if (error->number != EEXIST)
            return *error;
    }
    return SystemError {EEXIST};
}

} // namespace tessaron
