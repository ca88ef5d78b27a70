// Disk faults for tests, injected by a library loaded before the C library (LD_PRELOAD): calls that
// touch files under the folders it watches fail, or fsync is slow there, as on a failing disk, a
// full one or a USB stick. Everything else passes through untouched.
//
// Set at start by the environment, for a whole program:
//     TESSARON_DISKFAULTS="dir=/tmp/x;slow_fsync_ms=800;fail=fsync:2:EIO"
// or armed from within a test process that runs with the library preloaded (find the functions
// with dlsym; without the library they are not there and the test skips).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// The calls that can fail, each counted alone: "write" (write, pwrite, pwritev and their 64-bit
// names), "fsync" (fsync, fdatasync; also a folder's), "ftruncate", "rename" (rename, renameat,
// renameat2), "fallocate" (posix_fallocate, fallocate), "link" (link, linkat), "open" (open,
// openat and their 64-bit names, where they make a file or open one for writing) and "mkdir"
// (mkdir, mkdirat).
//
// Watches dir from now on (up to four folders, separated by a line feed): counts every call above
// on a file under one of them, and makes the nth call of function (counted from 1) fail with
// error. A failing write first writes half of what it was given when short_write is set, as a disk
// that fills mid-write does. nth 0 fails none; a negative nth fails every call from -nth on, as a
// disk that has broken (writing short only the first time).
void diskfaults_arm(const char *dir, const char *function, int nth, int error, int short_write);
// Stops failing and counting.
void diskfaults_disarm(void);
// How many calls of function on files under the folders were made since it was armed.
int diskfaults_calls(const char *function);
// How many of them the process's main thread made, the thread of a program's window: a call the
// window waits for.
int diskfaults_main_thread_calls(const char *function);

#ifdef __cplusplus
}
#endif
