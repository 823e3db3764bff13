// Preloaded into the game by the kill-point tests. Two ways of counting, each logging what it
// counts with the file concerned and killing the process with SIGKILL at the Nth, just before it
// happens (what was done before is in the file, as after a crash at that moment, nothing after):
//  - flushes: every fsync and fdatasync (PELLIX_SYNC_LOG, PELLIX_KILL_AT_SYNC);
//  - writes: every write, pwrite, writev and rename of a file under PELLIX_WRITE_DIR, the
//    game's own log files aside (PELLIX_WRITE_LOG, PELLIX_KILL_AT_WRITE). The store commits
//    without a flush, so only this way stops the game between its writes and its commit.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static long g_syncCount, g_writeCount;
static long g_killAtSync = -1, g_killAtWrite = -1;
static int g_syncLog = -1, g_writeLog = -1;
static char g_writeDir[512];
static size_t g_writeDirLength;
static __thread int t_inside;  // the log's own writes are not counted

static int OpenLog(const char* name) {
    const char* log = getenv(name);
    if (log && strcmp(log, "stderr") == 0) return 2;  // interleaved with the game's own log
    if (log && *log) return (int)syscall(SYS_openat, AT_FDCWD, log,
                                         O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return -1;
}

__attribute__((constructor)) static void Init(void) {
    const char* at = getenv("PELLIX_KILL_AT_SYNC");
    if (at && *at) g_killAtSync = strtol(at, NULL, 10);
    at = getenv("PELLIX_KILL_AT_WRITE");
    if (at && *at) g_killAtWrite = strtol(at, NULL, 10);
    g_syncLog = OpenLog("PELLIX_SYNC_LOG");
    g_writeLog = OpenLog("PELLIX_WRITE_LOG");
    const char* dir = getenv("PELLIX_WRITE_DIR");
    if (dir && *dir && strlen(dir) < sizeof g_writeDir) {
        strcpy(g_writeDir, dir);
        g_writeDirLength = strlen(dir);
    }
}

static void PathOf(int fd, char* path, size_t size) {
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, size - 1);
    path[n > 0 ? n : 0] = '\0';
}

static void Log(int log, const char* kind, long count, const char* path) {
    if (log < 0) return;
    char line[700];
    const int len = snprintf(line, sizeof line, "[%s] %ld %s\n", kind, count, path);
    if (len > 0) (void)!syscall(SYS_write, log, line, (size_t)len);
}

static void HitSync(int fd) {
    ++g_syncCount;
    if (g_syncLog >= 0) {
        char path[512];
        PathOf(fd, path, sizeof path);
        Log(g_syncLog, "sync", g_syncCount, path);
    }
    if (g_syncCount == g_killAtSync) kill(getpid(), SIGKILL);
}

static int Watched(const char* path) {
    if (g_writeDirLength == 0 || strncmp(path, g_writeDir, g_writeDirLength) != 0) return 0;
    const char* log = strstr(path, ".log");
    return log == NULL;  // pellix.log and its rotated copies
}

static void HitWritePath(const char* path) {
    if (t_inside || !Watched(path)) return;
    t_inside = 1;
    // Writes come from the main thread and the store's checkpoint thread; one count for both.
    const long n = __atomic_add_fetch(&g_writeCount, 1, __ATOMIC_SEQ_CST);
    Log(g_writeLog, "write", n, path);
    if (n == g_killAtWrite) kill(getpid(), SIGKILL);
    t_inside = 0;
}

static void HitWrite(int fd) {
    if (g_writeDirLength == 0 || fd <= 2 || t_inside) return;
    char path[512];
    PathOf(fd, path, sizeof path);
    HitWritePath(path);
}

#define REAL(name)                   \
    static __typeof__(&name) real; \
    if (!real) real = (__typeof__(&name))dlsym(RTLD_NEXT, #name)

int fsync(int fd) {
    REAL(fsync);
    HitSync(fd);
    return real(fd);
}

int fdatasync(int fd) {
    REAL(fdatasync);
    HitSync(fd);
    return real(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
    REAL(write);
    HitWrite(fd);
    return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    REAL(pwrite);
    HitWrite(fd);
    return real(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    REAL(pwrite64);
    HitWrite(fd);
    return real(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* iov, int count) {
    REAL(writev);
    HitWrite(fd);
    return real(fd, iov, count);
}

int rename(const char* from, const char* to) {
    REAL(rename);
    HitWritePath(to);
    return real(from, to);
}
