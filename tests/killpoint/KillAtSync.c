// Preloaded into the game by the kill-point tests: counts every fsync and fdatasync, logs each
// with the file it flushes (PELLIX_SYNC_LOG), and kills the process with SIGKILL at the Nth
// (PELLIX_KILL_AT_SYNC), just before that flush: what was written before it is in the file, as
// after a crash at that moment, and nothing after it is.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static long g_count;
static long g_killAt = -1;
static int g_log = -1;

__attribute__((constructor)) static void Init(void) {
    const char* at = getenv("PELLIX_KILL_AT_SYNC");
    if (at && *at) g_killAt = strtol(at, NULL, 10);
    const char* log = getenv("PELLIX_SYNC_LOG");
    if (log && strcmp(log, "stderr") == 0)
        g_log = 2;  /* interleaved with the game's own log lines */
    else if (log && *log)
        g_log = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

static void Hit(int fd) {
    ++g_count;
    if (g_log >= 0) {
        char link[64], path[512], line[600];
        snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = readlink(link, path, sizeof path - 1);
        path[n > 0 ? n : 0] = '\0';
        const int len = snprintf(line, sizeof line, "[sync] %ld %s\n", g_count, path);
        if (len > 0) (void)!write(g_log, line, (size_t)len);
    }
    if (g_count == g_killAt) kill(getpid(), SIGKILL);
}

int fsync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    Hit(fd);
    return real(fd);
}

int fdatasync(int fd) {
    static int (*real)(int);
    if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    Hit(fd);
    return real(fd);
}
