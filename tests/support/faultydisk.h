#pragma once

#include "diskfaults.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <dlfcn.h>

// The disk fault library (tests/diskfaults) in a test that runs with it preloaded: while an object
// lives, the calls of saving on files in its folder are counted, slowed as the library's
// environment says (TESSARON_DISKFAULTS="slow_fsync_ms=300"), and the nth call of one function
// fails where the test asks. Without the library nothing is.
class FaultyDisk
{
public:
    static bool isLoaded() { return find<decltype(&diskfaults_arm)>("diskfaults_arm"); }

    // failing: the function whose nth call (counted from 1; negative: every call from -nth on)
    // fails with error, a write after writing half of what it was given when shortWrite is set
    // (diskfaults_arm).
    explicit FaultyDisk(const QString &folder, const char *failing = nullptr, int nth = 0,
                        int error = 0, bool shortWrite = false)
        : FaultyDisk(QStringList {folder}, failing, nth, error, shortWrite)
    { }
    // The same for several folders (up to four), also folders that are yet to be made.
    explicit FaultyDisk(const QStringList &folders, const char *failing = nullptr, int nth = 0,
                        int error = 0, bool shortWrite = false)
    {
        QStringList paths;
        for (const QString &folder : folders)
            paths << asTheKernelNamesIt(folder);
        const QByteArray path = QFile::encodeName(paths.join(QLatin1Char('\n')));
        if (const auto arm = find<decltype(&diskfaults_arm)>("diskfaults_arm"))
            arm(path.constData(), failing, nth, error, shortWrite);
    }
    ~FaultyDisk()
    {
        if (const auto disarm = find<decltype(&diskfaults_disarm)>("diskfaults_disarm"))
            disarm();
    }
    FaultyDisk(const FaultyDisk &) = delete;
    FaultyDisk &operator=(const FaultyDisk &) = delete;

    // Calls of function ("write", "fsync", "rename" ...) on files of the folder.
    int calls(const char *function) const
    {
        const auto count = find<decltype(&diskfaults_calls)>("diskfaults_calls");
        return count ? count(function) : 0;
    }
    // Those of them that the main thread made, the window's.
    int mainThreadCalls(const char *function) const
    {
        const auto count
            = find<decltype(&diskfaults_main_thread_calls)>("diskfaults_main_thread_calls");
        return count ? count(function) : 0;
    }

private:
    // As /proc/self/fd names the files, links followed; a folder not made yet by its nearest
    // folder that is there.
    static QString asTheKernelNamesIt(const QString &folder)
    {
        const QFileInfo info(folder);
        if (info.exists() || info.absolutePath() == info.absoluteFilePath())
            return info.canonicalFilePath();
        return asTheKernelNamesIt(info.absolutePath()) + QLatin1Char('/') + info.fileName();
    }

    template <typename Function> static Function find(const char *name)
    {
        return reinterpret_cast<Function>(::dlsym(RTLD_DEFAULT, name));
    }
};
