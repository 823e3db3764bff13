// The counting operator new and the steady-frame verdicts of the benchmarks.
#include "AllocationCounter.h"

#include <sqlite3.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {
// Per thread: a frame is judged by what the game's thread allocates, not by the audio engine's
// decoders and streams, which fill their buffers on threads of their own meanwhile (nor by the
// store's journal copier).
thread_local size_t g_allocations = 0;
thread_local size_t g_storeAllocations = 0;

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
    const std::string message =
        "a steady frame allocates: " + counted(allocations, "heap allocation") + " in " +
        counted(size_t(state.iterations()), "frame");
    state.SkipWithError(message.c_str());
}

}  // namespace pellix::bench

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++g_allocations;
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
