// The user nobody, for scenes only root can set: files opened and made as nobody (setfsuid), a
// folder nobody may not write in, and a data folder of nobody's own.
#pragma once

#include "recordfiles.h"

#include <QTemporaryDir>

#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace recordfiles {

struct Nobody
{
    uid_t uid = 65534;
    gid_t gid = 65534;
};

inline Nobody nobody()
{
    Nobody user;
    if (const passwd *entry = ::getpwnam("nobody")) {
        user.uid = entry->pw_uid;
        user.gid = entry->pw_gid;
    }
    return user;
}

// While it lives, files are opened and made as the user nobody, as if nobody ran the program.
class AsNobody
{
public:
    AsNobody()
    {
        ::setfsgid(nobody().gid);
        ::setfsuid(nobody().uid);
    }
    ~AsNobody()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
};

// A folder root owns and others may only read, with Data.ini in it.
struct ReadOnlyFolder
{
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("Data.ini"));
    QByteArray opening = bytesOf(tableWith(QStringLiteral("opening")));

    explicit ReadOnlyFolder(mode_t fileMode)
    {
        writeBytes(file, opening);
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        ::chmod(QFile::encodeName(file).constData(), fileMode);
    }
};

// A folder of nobody's own, as their data folder (XDG_DATA_HOME) while it lives.
struct NobodysDataFolder
{
    QTemporaryDir dir;

    NobodysDataFolder()
    {
        [[maybe_unused]] const int owned
            = ::chown(QFile::encodeName(dir.path()).constData(), nobody().uid, nobody().gid);
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path()));
    }
    ~NobodysDataFolder() { qunsetenv("XDG_DATA_HOME"); }
};

} // namespace recordfiles
