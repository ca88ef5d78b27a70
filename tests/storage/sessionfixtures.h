// Runs of the prize file session for the records tests: one that has claimed and read the file,
// and another process that holds a file's lock.
#pragma once

#include "storage/prizefilesession.h"

#include "recordfiles.h"

#include <QFile>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

namespace recordfiles {

// A session that has claimed and loaded the file.
struct Run
{
    tessaron::PrizeFileSession session;
    tessaron::PrizeTable table;

    explicit Run(const QString &file)
        : session(file)
    {
        const auto refusal = session.claim();
        QVERIFY2(!refusal, refusal ? qPrintable(refusal->message()) : "");
        const auto failure = session.load(table);
        QVERIFY2(!failure, failure ? qPrintable(failure->message()) : "");
    }

    tessaron::PrizeFileSession::SaveOutcome save(const QString &name, int count = 1)
    {
        table = tableWith(name, count);
        const auto outcome = session.save(table);
        if (outcome.failure)
            qWarning("%s", qPrintable(outcome.failure->message()));
        return outcome;
    }
};

// Another process holding an flock on a file, as another program or another copy would, for as
// long as this lives; as another user (uid, gid) when given, under the name program when given
// (as the system shows it, "tessaron" for this program).
class HeldLock
{
public:
    explicit HeldLock(const QString &path, std::optional<std::pair<uid_t, gid_t>> user = {},
                      const QByteArray &program = {})
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            if (!program.isEmpty())
                ::prctl(PR_SET_NAME, program.constData());
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0644);
            ::flock(fd, LOCK_EX);
            if (user && (::setgid(user->second) != 0 || ::setuid(user->first) != 0))
                ::_exit(1);
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        char byte = 0;
        if (::read(ready[0], &byte, 1) != 1)
            m_pid = -1;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~HeldLock() { let(); }
    HeldLock(const HeldLock &) = delete;
    HeldLock &operator=(const HeldLock &) = delete;

    pid_t pid() const { return m_pid; }
    // The process ends, and its lock with it.
    void let()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

} // namespace recordfiles
