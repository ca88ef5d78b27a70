// The library behind diskfaults.h: each call it stands in for looks up the C library's own
// (RTLD_NEXT) and decides by the path of the file it touches.
#define _GNU_SOURCE
#include "diskfaults.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <time.h>
#include <unistd.h>

// The order of these values is the index into functionNames and into both count arrays, so a new
// function goes in the same place in functionNames, before FunctionCount.
enum Function { Write, Fsync, Ftruncate, Rename, Fallocate, Link, Open, Mkdir, FunctionCount };
static const char *const functionNames[FunctionCount]
    = {"write", "fsync", "ftruncate", "rename", "fallocate", "link", "open", "mkdir"};

// Caps how many folders one arm takes; folders past the fourth in the list are dropped without
// notice.
enum { MaxWatched = 4 };

// Guards the watched folders, the failure settings and the counts, which the program's threads and
// the arming test reach at the same time.
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
// Each watched folder as given, cut to PATH_MAX - 1 bytes and stripped of trailing slashes;
// watchedLength holds its length so matching needs no strlen.
static char watched[MaxWatched][PATH_MAX];
static size_t watchedLength[MaxWatched];
// Zero means nothing is watched: every intercepted call then passes straight through uncounted.
static int watchedCount;
// Index of the function to fail, or -1 for none, which is also what an unknown function name
// gives.
static int failing = -1;
// Which call fails: the nth counted from 1, none for 0, or every call from -failingNth on when
// negative.
static int failingNth;
// The errno a failure sets; 0 falls back to EIO in failWith and in posixFallocateAs.
static int failingError;
static int shortWrite;
// After a short write, the next write fails: the disk filled or broke mid-write.
static int failNextWrite;
// A disk that broke writes short once, then nothing.
static int shortWritten;
// Calls per function on watched files since the last arm; disarm leaves them, so a test can still
// read them after disarming.
static int calls[FunctionCount];
static int mainThreadCalls[FunctionCount];
// Set only from the environment at load; 0 or less means fsync is not slowed.
static int slowFsyncMs;

// Maps a name such as "fsync" to its Function index by a linear search over functionNames.
static int functionOf(const char *name)
{
    for (int i = 0; i < FunctionCount; ++i) {
        if (strcmp(name, functionNames[i]) == 0)
            return i;
    }
    // An unknown name: countOf then reports 0 and failing matches no call.
    return -1;
}

// Used only for the environment, where the error comes as text; a name not in the table leaves
// failingError as it was.
static void setError(const char *name)
{
    const struct
    {
        const char *name;
        int number;
    } errors[] = {{"EIO", EIO},     {"ENOSPC", ENOSPC}, {"EDQUOT", EDQUOT},
                  {"EROFS", EROFS}, {"EACCES", EACCES}, {"EPERM", EPERM}};
    for (size_t i = 0; i < sizeof errors / sizeof *errors; ++i) {
        if (strcmp(name, errors[i].name) == 0)
            failingError = errors[i].number;
    }
}

// Replaces the whole setup at once: folders, failure, short-write state and both counts all start
// afresh under one hold of the lock.
void diskfaults_arm(const char *dir, const char *function, int nth, int error, int short_write)
{
    pthread_mutex_lock(&lock);
    // Folders are separated by a line feed, which no test's folder holds.
    watchedCount = 0;
    // Stops at the end of the string, at a NULL dir or at the fourth folder; an empty or NULL dir
    // watches nothing.
    for (const char *next = dir; next && *next && watchedCount < MaxWatched;) {
        const char *end = strchr(next, '\n');
        // Without a further line feed the folder runs to the end of the string.
        const size_t length = end ? (size_t)(end - next) : strlen(next);
        char *folder = watched[watchedCount];
        // %.*s copies just this folder, not the rest of dir, and snprintf cuts it at PATH_MAX - 1
        // bytes.
        snprintf(folder, PATH_MAX, "%.*s", (int)length, next);
        size_t kept = strlen(folder);
        // Trailing slashes go so that "/tmp/x/" matches the same paths as "/tmp/x"; kept > 1 keeps
        // a lone "/".
        while (kept > 1 && folder[kept - 1] == '/')
            folder[--kept] = '\0';
        watchedLength[watchedCount++] = kept;
        next = end ? end + 1 : NULL;
    }
    // A NULL function arms counting alone, as the environment's dir= item does.
    failing = function ? functionOf(function) : -1;
    failingNth = nth;
    failingError = error;
    shortWrite = short_write;
    // A short write left over from an earlier arm must not fail this arm's first write.
    failNextWrite = 0;
    shortWritten = 0;
    memset(calls, 0, sizeof calls);
    memset(mainThreadCalls, 0, sizeof mainThreadCalls);
    pthread_mutex_unlock(&lock);
}

// Later calls go uncounted and unfailed, but the counts so far stay readable until the next arm.
void diskfaults_disarm(void)
{
    pthread_mutex_lock(&lock);
    watchedCount = 0;
    failing = -1;
    failNextWrite = 0;
    pthread_mutex_unlock(&lock);
}

// Reads one count under the lock; an unknown function name counts 0.
static int countOf(const int *counts, const char *function)
{
    const int which = functionOf(function);
    pthread_mutex_lock(&lock);
    const int count = which < 0 ? 0 : counts[which];
    pthread_mutex_unlock(&lock);
    return count;
}

int diskfaults_calls(const char *function)
{
    return countOf(calls, function);
}

int diskfaults_main_thread_calls(const char *function)
{
    return countOf(mainThreadCalls, function);
}

// TESSARON_DISKFAULTS="dir=/tmp/x;slow_fsync_ms=800;fail=fsync:2:EIO[:short]"
__attribute__((constructor)) static void readEnvironment(void)
{
    // Runs when the library loads, before main, so a whole program can be faulted without code of
    // its own.
    const char *setting = getenv("TESSARON_DISKFAULTS");
    if (!setting)
        return;
    // The setting is copied because strtok_r writes into what it splits; a longer setting is cut
    // to this buffer.
    char copy[PATH_MAX + 256];
    snprintf(copy, sizeof copy, "%s", setting);
    char *rest = copy;
    // Items run in order and dir= arms afresh, resetting any failure already read, so dir= has to
    // come before fail=.
    for (char *item = strtok_r(copy, ";", &rest); item; item = strtok_r(NULL, ";", &rest)) {
        if (strncmp(item, "dir=", 4) == 0) {
            diskfaults_arm(item + 4, NULL, 0, 0, 0);
        } else if (strncmp(item, "slow_fsync_ms=", 14) == 0) {
            // atoi gives 0 for text that is no number, which leaves fsync unslowed.
            slowFsyncMs = atoi(item + 14);
        } else if (strncmp(item, "fail=", 5) == 0) {
            char *parts = item + 5;
            // "fsync:2:EIO:short" splits into function, nth, error and an optional fourth field;
            // parts is strtok_r's own cursor here, apart from rest.
            char *function = strtok_r(parts, ":", &parts);
            char *nth = strtok_r(NULL, ":", &parts);
            char *error = strtok_r(NULL, ":", &parts);
            char *isShort = strtok_r(NULL, ":", &parts);
            // An item missing any of the first three fields is ignored.
            if (function && nth && error) {
                failing = functionOf(function);
                failingNth = atoi(nth);
                // An error name outside setError's table keeps failingError at its earlier value,
                // and with 0 the call fails with EIO.
                setError(error);
                shortWrite = isShort && strcmp(isShort, "short") == 0;
            }
        }
    }
}

// The folders are read under the lock: a test arms and disarms them while the program's threads
// write.
static int isWatchedPath(const char *path)
{
    int found = 0;
    pthread_mutex_lock(&lock);
    for (int i = 0; i < watchedCount && !found; ++i) {
        // The character after the prefix has to end a path part: with "/tmp/x" watched, "/tmp/x"
        // and "/tmp/x/a" match but "/tmp/xy" does not.
        found = strncmp(path, watched[i], watchedLength[i]) == 0
            && (path[watchedLength[i]] == '/' || path[watchedLength[i]] == '\0');
    }
    pthread_mutex_unlock(&lock);
    return found;
}

// Lets the descriptor and folder lookups skip readlink and getcwd while nothing is watched.
static int watchesAny(void)
{
    pthread_mutex_lock(&lock);
    const int any = watchedCount > 0;
    pthread_mutex_unlock(&lock);
    return any;
}

static int isWatchedFd(int fd)
{
    if (!watchesAny())
        return 0;
    char link[64];
    char path[PATH_MAX];
    // The kernel's link for a descriptor names the file it was opened on; a closed descriptor
    // gives length <= 0 and counts as unwatched.
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = readlink(link, path, sizeof path - 1);
    if (length <= 0)
        return 0;
    // readlink does not end its result with a null; sizeof path - 1 above left room for one.
    path[length] = '\0';
    return isWatchedPath(path);
}

static int isWatchedAt(int dirfd, const char *name)
{
    if (!name || !watchesAny())
        return 0;
    if (name[0] == '/')
        return isWatchedPath(name);
    char base[PATH_MAX];
    // A relative name is joined as text to the current folder or to the folder dirfd was opened
    // on, with no folding of "." or "..".
    if (dirfd == AT_FDCWD) {
        if (!getcwd(base, sizeof base))
            return 0;
    } else {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        const ssize_t length = readlink(link, base, sizeof base - 1);
        if (length <= 0)
            return 0;
        base[length] = '\0';
    }
    char path[PATH_MAX * 2];
    snprintf(path, sizeof path, "%s/%s", base, name);
    return isWatchedPath(path);
}

// FailShort is given only for writes: the caller writes half, and the next write fails.
enum Verdict { Pass, Fail, FailShort };

// Counts a call on a watched file and tells whether it fails.
static enum Verdict verdict(enum Function function, int watchedFile)
{
    // Calls on other files are neither counted nor failed.
    if (!watchedFile)
        return Pass;
    // The main thread's id is the process's.
    const int onMainThread = syscall(SYS_gettid) == getpid();
    pthread_mutex_lock(&lock);
    // The count is raised before the check, so nth counts from 1: with failingNth 2 the first call
    // passes and the second fails.
    const int nth = ++calls[function];
    if (onMainThread)
        ++mainThreadCalls[function];
    enum Verdict result = Pass;
    // The write after a short one fails whatever nth says, and is still counted.
    if (function == Write && failNextWrite) {
        failNextWrite = 0;
        result = Fail;
    } else if ((int)function == failing
               && (nth == failingNth || (failingNth < 0 && nth >= -failingNth))) {
        // With short_write and nth -3, write 3 writes half, write 4 fails through failNextWrite,
        // and from write 5 on every write fails outright, since shortWritten is then set.
        result = function == Write && shortWrite && !shortWritten ? FailShort : Fail;
        if (result == FailShort) {
            failNextWrite = 1;
            // With a positive nth only one call matches, so shortWritten can stay 0.
            shortWritten = failingNth < 0;
        }
    }
    pthread_mutex_unlock(&lock);
    return result;
}

// Sets errno and returns -1, the way the C library's own calls report failure.
static int failWith(void)
{
    errno = failingError ? failingError : EIO;
    return -1;
}

// Finds, on each call, the next definition of name after this library, so a wrapped call reaches
// the C library's function and not itself.
#define REAL(name, type) ((type)dlsym(RTLD_NEXT, name))

// What a short write writes of size bytes: half, as a disk that fills mid-write does.
static size_t halved(size_t size)
{
    // 7 bytes become 3; 1 byte stays 1, since halving would write nothing; 0 stays 0.
    return size > 1 ? size / 2 : size;
}

// Whether a write of *size bytes to fd goes ahead (0 when it fails, errno set), and how much of
// it: *size is halved for a short write.
static int goesAhead(int fd, size_t *size)
{
    // On a failure errno is set and 0 returned, and the caller returns -1 without writing.
    switch (verdict(Write, isWatchedFd(fd))) {
    case Fail:
        failWith();
        return 0;
    case FailShort:
        *size = halved(*size);
        break;
    case Pass:
        break;
    }
    return 1;
}

ssize_t write(int fd, const void *data, size_t size)
{
    typedef ssize_t (*Real)(int, const void *, size_t);
    if (!goesAhead(fd, &size))
        return -1;
    // size may have been halved by goesAhead, so only the first half of data is written.
    return REAL("write", Real)(fd, data, size);
}

static ssize_t pwriteAs(const char *name, int fd, const void *data, size_t size, off_t offset)
{
    typedef ssize_t (*Real)(int, const void *, size_t, off_t);
    if (!goesAhead(fd, &size))
        return -1;
    return REAL(name, Real)(fd, data, size, offset);
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    return pwriteAs("pwrite", fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void *data, size_t size, off_t offset)
{
    return pwriteAs("pwrite64", fd, data, size, offset);
}

static ssize_t pwritevAs(const char *name, int fd, const struct iovec *pieces, int count,
                         off_t offset)
{
    typedef ssize_t (*Real)(int, const struct iovec *, int, off_t);
    switch (verdict(Write, isWatchedFd(fd))) {
    case Fail:
        return failWith();
    case FailShort: {
        // Half of what was given, from the first pieces on.
        size_t total = 0;
        // With pieces of 4 and 6 bytes the total is 10, and left starts at 5.
        for (int i = 0; i < count; ++i)
            total += pieces[i].iov_len;
        size_t left = halved(total);
        struct iovec shortened[IOV_MAX];
        int used = 0;
        // Takes pieces in order until left runs out, trimming the last: 4 and 6 with left 5 become
        // 4 and 1, and used is 2.
        for (int i = 0; i < count && left > 0 && used < IOV_MAX; ++i) {
            shortened[used] = pieces[i];
            if (shortened[used].iov_len > left)
                shortened[used].iov_len = left;
            left -= shortened[used].iov_len;
            ++used;
        }
        return REAL(name, Real)(fd, shortened, used, offset);
    }
    case Pass:
        break;
    }
    return REAL(name, Real)(fd, pieces, count, offset);
}

ssize_t pwritev(int fd, const struct iovec *pieces, int count, off_t offset)
{
    return pwritevAs("pwritev", fd, pieces, count, offset);
}

ssize_t pwritev64(int fd, const struct iovec *pieces, int count, off_t offset)
{
    return pwritevAs("pwritev64", fd, pieces, count, offset);
}

static void slowDown(void)
{
    if (slowFsyncMs <= 0)
        return;
    // Splits milliseconds into seconds and nanoseconds: 1500 ms waits 1 s and 500,000,000 ns.
    const struct timespec wait = {slowFsyncMs / 1000, (long)(slowFsyncMs % 1000) * 1000000L};
    nanosleep(&wait, NULL);
}

static int fsyncAs(const char *name, int fd)
{
    typedef int (*Real)(int);
    const int watchedFile = isWatchedFd(fd);
    if (verdict(Fsync, watchedFile) != Pass)
        return failWith();
    // Only a watched file's fsync is slowed, and only one that goes ahead; a failing one returned
    // at once above.
    if (watchedFile)
        slowDown();
    return REAL(name, Real)(fd);
}

int fsync(int fd)
{
    return fsyncAs("fsync", fd);
}

int fdatasync(int fd)
{
    return fsyncAs("fdatasync", fd);
}

static int ftruncateAs(const char *name, int fd, off_t size)
{
    typedef int (*Real)(int, off_t);
    if (verdict(Ftruncate, isWatchedFd(fd)) != Pass)
        return failWith();
    return REAL(name, Real)(fd, size);
}

int ftruncate(int fd, off_t size)
{
    return ftruncateAs("ftruncate", fd, size);
}

int ftruncate64(int fd, off_t size)
{
    return ftruncateAs("ftruncate64", fd, size);
}

int rename(const char *from, const char *to)
{
    typedef int (*Real)(const char *, const char *);
    // One counted rename whether one name or both lie under a watched folder; the second is not
    // looked up once the first is watched.
    if (verdict(Rename, isWatchedAt(AT_FDCWD, from) || isWatchedAt(AT_FDCWD, to)) != Pass)
        return failWith();
    return REAL("rename", Real)(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    typedef int (*Real)(int, const char *, int, const char *);
    if (verdict(Rename, isWatchedAt(fromDir, from) || isWatchedAt(toDir, to)) != Pass)
        return failWith();
    return REAL("renameat", Real)(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    typedef int (*Real)(int, const char *, int, const char *, unsigned int);
    if (verdict(Rename, isWatchedAt(fromDir, from) || isWatchedAt(toDir, to)) != Pass)
        return failWith();
    return REAL("renameat2", Real)(fromDir, from, toDir, to, flags);
}

// posix_fallocate gives its error as its result, not in errno.
static int posixFallocateAs(const char *name, int fd, off_t offset, off_t size)
{
    typedef int (*Real)(int, off_t, off_t);
    // Here the error is the result and errno is left alone.
    if (verdict(Fallocate, isWatchedFd(fd)) != Pass)
        return failingError ? failingError : EIO;
    return REAL(name, Real)(fd, offset, size);
}

int posix_fallocate(int fd, off_t offset, off_t size)
{
    return posixFallocateAs("posix_fallocate", fd, offset, size);
}

int posix_fallocate64(int fd, off_t offset, off_t size)
{
    return posixFallocateAs("posix_fallocate64", fd, offset, size);
}

int link(const char *from, const char *to)
{
    typedef int (*Real)(const char *, const char *);
    if (verdict(Link, isWatchedAt(AT_FDCWD, from) || isWatchedAt(AT_FDCWD, to)) != Pass)
        return failWith();
    return REAL("link", Real)(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    typedef int (*Real)(int, const char *, int, const char *, int);
    if (verdict(Link, isWatchedAt(fromDir, from) || isWatchedAt(toDir, to)) != Pass)
        return failWith();
    return REAL("linkat", Real)(fromDir, from, toDir, to, flags);
}

// Opening counts only where it makes a file or opens one for writing: what a read-only disk
// refuses.
static int opensToWrite(int flags)
{
    // A read-only open that creates nothing passes uncounted, as a read-only disk allows it.
    return (flags & (O_CREAT | O_TMPFILE)) || (flags & O_ACCMODE) != O_RDONLY;
}

static int openAtAs(const char *name, int dirfd, const char *path, int flags, mode_t mode)
{
    typedef int (*Real)(int, const char *, int, ...);
    // opensToWrite is checked first, so a read-only open is neither counted nor failed.
    if (opensToWrite(flags) && verdict(Open, isWatchedAt(dirfd, path)) != Pass)
        return failWith();
    return REAL(name, Real)(dirfd, path, flags, mode);
}

static mode_t modeOf(int flags, va_list arguments)
{
    // The mode argument is there only with O_CREAT or O_TMPFILE; reading it otherwise would take
    // an argument the caller never passed.
    return (flags & (O_CREAT | O_TMPFILE)) ? va_arg(arguments, mode_t) : 0;
}

int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    // open goes to the C library's openat with AT_FDCWD, which opens the same path relative to the
    // current folder.
    return openAtAs("openat", AT_FDCWD, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtAs("openat64", AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtAs("openat", dirfd, path, flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    return openAtAs("openat64", dirfd, path, flags, mode);
}

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    typedef int (*Real)(int, const char *, mode_t);
    if (verdict(Mkdir, isWatchedAt(dirfd, path)) != Pass)
        return failWith();
    return REAL("mkdirat", Real)(dirfd, path, mode);
}

int mkdir(const char *path, mode_t mode)
{
    // mkdir goes through this library's own mkdirat, so it is counted once, as "mkdir".
    return mkdirat(AT_FDCWD, path, mode);
}
