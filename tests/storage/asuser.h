// Scenes of two users on one machine, which only root can set: what another user (uid) put in a
// shared folder, and a run of this user's made in a process of its own, as the other user's
// program would be.
#pragma once

#include <QFile>
#include <QTest>

#include <cstdio>
#include <functional>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace recordfiles {

// A user with no account of its own: another user, for what they leave in a shared folder.
constexpr uid_t OtherUser = 4242;
constexpr gid_t OtherGroup = 4242;

// Runs scene in a child process whose real and effective user is uid, with dataHome as its data
// folder (XDG_DATA_HOME); returns whether every check the scene made held. A check that fails
// shows in the output as in the test's own process.
inline bool asUser(uid_t uid, gid_t gid, const QString &dataHome,
                   const std::function<void()> &scene)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        scene();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(QTest::currentTestFailed() ? 1 : 0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)
        && WEXITSTATUS(status) == 0;
}

// Gives what stands at path, a link itself rather than what it leads to, to user and group.
inline bool giveTo(const QString &path, uid_t user, gid_t group)
{
    return ::lchown(QFile::encodeName(path).constData(), user, group) == 0;
}

} // namespace recordfiles
