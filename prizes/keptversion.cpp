#include "prizes/keptversion.h"

#include <cerrno>

namespace tessaron {

namespace {

// Enough for every version of one second; the hundredth gives up rather than search on.
constexpr int NamesPerSecond = 99;

// Tries each free name in turn with place, which refuses a name that is taken (EEXIST).
template <typename Place>
std::variant<QString, SystemError> placeAtFreeName(const QString &target, KeptVersion::Kind kind,
                                                   const QDateTime &when, Place place)
{
    const QString stem = target + QLatin1Char('.') + KeptVersion::nameOf(kind) + QLatin1Char('-')
        + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int number = 1; number <= NamesPerSecond; ++number) {
        const QString name = number == 1 ? stem : stem + QLatin1Char('-') + QString::number(number);
        const std::optional<SystemError> error = place(name);
        if (!error)
            return name;
        if (error->number != EEXIST)
            return *error;
    }
    return SystemError {EEXIST};
}

} // namespace

QString KeptVersion::nameOf(Kind kind)
{
    switch (kind) {
    case Kind::Changed:
        return QStringLiteral("changed");
    case Kind::Unfinished:
        return QStringLiteral("pending");
    case Kind::Replaced:
        return QStringLiteral("replaced");
    }
    return {};
}

std::variant<QString, SystemError> KeptVersion::move(const QString &target, Kind kind,
                                                     const QString &from, const QDateTime &when)
{
    return placeAtFreeName(target, kind, when, [&from](const QString &name) {
        return DurableFile::renameAside(from, name);
    });
}

std::variant<QString, SystemError> KeptVersion::write(const QString &target, Kind kind,
                                                      const QByteArray &bytes,
                                                      const std::optional<FileOwner> &owner,
                                                      const QDateTime &when)
{
    return placeAtFreeName(target, kind, when, [&](const QString &name) {
        return DurableFile::create(name, {bytes}, owner);
    });
}

} // namespace tessaron
