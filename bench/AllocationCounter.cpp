// The counting operator new and the steady-frame verdicts of the benchmarks.
#include "AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {
// Per thread: a frame is judged by what the game's thread allocates, not by the audio engine's
// decoders and streams, which fill their buffers on threads of their own meanwhile (nor by the
// store's journal copier).
thread_local size_t g_allocations = 0;
thread_local size_t g_storeAllocations = 0;

// Inside a steady frame (SteadyFrameScope) with PELLIX_BENCH_ALLOC_TRACE=1, the call stacks of
// the first few allocations are kept (no allocation of their own), and printed with file and
// line when the benchmark reports its failure.
constexpr int kMaxTraces = 6;
constexpr int kMaxFrames = 40;
struct AllocationTrace {
    std::size_t size;
    int frames;
    void* at[kMaxFrames];
};
const bool g_tracing = [] {
    const char* env = std::getenv("PELLIX_BENCH_ALLOC_TRACE");
    if (!env || !*env || std::string_view(env) == "0") return false;
    // The first backtrace() loads the unwinder: here, not inside a measured frame.
    void* warm[1];
    backtrace(warm, 1);
    return true;
}();
thread_local int g_steadyFrameDepth = 0;
thread_local bool g_inTrace = false;
// Only the game's thread runs steady frames, so only it writes these.
AllocationTrace g_traces[kMaxTraces];
int g_traceCount = 0;

[[gnu::noinline]] void TraceAllocation(std::size_t size) {
    if (!g_tracing || g_steadyFrameDepth == 0 || g_inTrace || g_traceCount >= kMaxTraces) return;
    g_inTrace = true;  // nothing below may trace itself
    AllocationTrace& t = g_traces[g_traceCount++];
    t.size = size;
    t.frames = backtrace(t.at, kMaxFrames);
    g_inTrace = false;
}

// The offset into the benchmark program that addr2line reads for `address`; false for an
// address in a shared library (whose exported names backtrace_symbols_fd shows).
bool Locate(void* address, std::string& program, uintptr_t& offset) {
    Dl_info self{}, info{};
    // A return address points past its call: step back into the call for the right line.
    void* inCall = static_cast<char*>(address) - 1;
    if (!dladdr(reinterpret_cast<void*>(&Locate), &self) || !dladdr(inCall, &info) ||
        !info.dli_fname || info.dli_fbase != self.dli_fbase)
        return false;
    program = info.dli_fname;
    offset = uintptr_t(inCall) - uintptr_t(info.dli_fbase);
    return true;
}

// addr2line names function, file and line (inlined callers included) for a run of frames in the
// program; false when it cannot run.
bool Symbolize(const std::string& program, const std::vector<uintptr_t>& offsets) {
    std::vector<std::string> args = {"addr2line", "-C", "-f", "-i", "-p", "-e", program};
    char hex[32];
    for (uintptr_t o : offsets) {
        std::snprintf(hex, sizeof hex, "0x%zx", size_t(o));
        args.emplace_back(hex);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::fflush(stderr);
    // Its answer goes to stderr beside the rest (the smoke run drops stdout).
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "addr2line", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void PrintTrace(const AllocationTrace& t) {
    std::fprintf(stderr, "allocation of %zu bytes in a steady frame, from:\n", t.size);
    // Frame 0 is TraceAllocation; operator new comes next.
    std::string program;
    std::vector<uintptr_t> run;  // consecutive frames in the program
    std::vector<void*> runFrames;
    const auto flush = [&] {
        if (run.empty()) return;
        if (!Symbolize(program, run))
            backtrace_symbols_fd(runFrames.data(), int(runFrames.size()), STDERR_FILENO);
        run.clear();
        runFrames.clear();
    };
    for (int i = 1; i < t.frames; ++i) {
        uintptr_t offset = 0;
        if (!Locate(t.at[i], program, offset)) {
            flush();
            backtrace_symbols_fd(&t.at[i], 1, STDERR_FILENO);
            continue;
        }
        run.push_back(offset);
        runFrames.push_back(t.at[i]);
    }
    flush();
}

// SQLite's own allocator, wrapped to count; installed before SQLite starts (a static
// initializer: the benchmarks open their stores later, in main).
sqlite3_mem_methods g_sqliteMemory{};
void* CountedSqliteMalloc(int n) {
    ++g_storeAllocations;
    return g_sqliteMemory.xMalloc(n);
}
void* CountedSqliteRealloc(void* p, int n) {
    ++g_storeAllocations;
    return g_sqliteMemory.xRealloc(p, n);
}
const bool g_sqliteCounted = [] {
    if (sqlite3_config(SQLITE_CONFIG_GETMALLOC, &g_sqliteMemory) != SQLITE_OK) return false;
    sqlite3_mem_methods counted = g_sqliteMemory;
    counted.xMalloc = CountedSqliteMalloc;
    counted.xRealloc = CountedSqliteRealloc;
    return sqlite3_config(SQLITE_CONFIG_MALLOC, &counted) == SQLITE_OK;
}();
}  // namespace

namespace pellix::bench {

size_t AllocationCount() {
    return g_allocations;
}

SteadyFrameScope::SteadyFrameScope() {
    ++g_steadyFrameDepth;
}
SteadyFrameScope::~SteadyFrameScope() {
    --g_steadyFrameDepth;
}

void PrintAllocationTraces() {
    for (int i = 0; i < g_traceCount; ++i) PrintTrace(g_traces[i]);
    g_traceCount = 0;
}

size_t StoreAllocationCount() {
    return g_storeAllocations;
}

void ReportSteadyFrames(benchmark::State& state, size_t allocations) {
    const double frames = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    state.counters["allocs/frame"] = double(allocations) / frames;
    if (allocations == 0) return;
    const auto counted = [](size_t n, const char* what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    PrintAllocationTraces();
    const std::string message =
        "a steady frame allocates: " + counted(allocations, "heap allocation") + " in " +
        counted(size_t(state.iterations()), "frame");
    state.SkipWithError(message.c_str());
}

}  // namespace pellix::bench

void* operator new(std::size_t size) {
    ++g_allocations;
    TraceAllocation(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
    TraceAllocation(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept {
    return operator new(size, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
