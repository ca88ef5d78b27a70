/*
 * Names kept versions and puts files at those names, either moving an existing file or writing new
 * bytes. It does both through placeAtFreeName, passing a callback that acts on one given name.
 */
#include "prizes/keptversion.h"

#include "prizes/freename.h"

namespace tessaron {

namespace {

QString stemOf(const QString &target, KeptVersion::Kind kind, const QDateTime &when)
{
    // For target Data.ini, Kind::Changed and a time of 14:05:09, the stem is "Data.ini.changed-",
    // then the date as yyyyMMdd, then "-140509".
    return target + QLatin1Char('.') + KeptVersion::nameOf(kind) + QLatin1Char('-')
        + when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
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
    // Reached only for a value outside the enumerators, and gives an empty name.
    return {};
}

std::variant<QString, SystemError> KeptVersion::move(const QString &target, Kind kind,
                                                     const QString &from, const QDateTime &when)
{
    return placeAtFreeName(stemOf(target, kind, when), [&from](const QString &name) {
        // renameAside fails with EEXIST on a taken name instead of overwriting it, so an existing
        // version is never lost.
        return DurableFile::renameAside(from, name);
    });
}

std::variant<QString, SystemError> KeptVersion::write(const QString &target, Kind kind,
                                                      const QByteArray &bytes,
                                                      const std::optional<FileOwner> &owner,
                                                      const QDateTime &when)
{
    return placeAtFreeName(stemOf(target, kind, when), [&](const QString &name) {
        return DurableFile::create(name, {bytes}, owner);
    });
}

} // namespace tessaron
