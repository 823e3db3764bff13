// The counting operator new and the steady-frame verdicts of the benchmarks.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<size_t> g_allocations{0};
}

namespace pellix::bench {

size_t AllocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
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
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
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
