#pragma once
// Counts heap allocations made by the calling thread (operator new is replaced in
// AllocationCounter.cpp), so a benchmark can prove a steady frame allocates nothing; SQLite's
// own allocations (it calls malloc, not operator new) are counted apart.
#include <benchmark/benchmark.h>

#include <cstddef>

namespace pellix::bench {

size_t AllocationCount();
// Allocations and growths SQLite made on the calling thread.
size_t StoreAllocationCount();

// Allocations made while the object lived.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    size_t count() const { return AllocationCount() - start_; }

private:
    size_t start_;
};

// Allocations made in a frame that must make none. With PELLIX_BENCH_ALLOC_TRACE=1 in the
// environment, the call stacks of the first few are kept and printed to stderr with the failure
// (PrintAllocationTraces), so a run that fails its check names what allocated.
class SteadyFrameScope : public AllocationScope {
public:
    SteadyFrameScope();
    ~SteadyFrameScope();
    SteadyFrameScope(const SteadyFrameScope&) = delete;
    SteadyFrameScope& operator=(const SteadyFrameScope&) = delete;
};

// Prints the call stacks kept since the last call (with PELLIX_BENCH_ALLOC_TRACE=1), then
// forgets them. A failing check calls it before it reports.
void PrintAllocationTraces();

class StoreAllocationScope {
public:
    StoreAllocationScope() : start_(StoreAllocationCount()) {}
    size_t count() const { return StoreAllocationCount() - start_; }

private:
    size_t start_;
};

// Records `allocations` over the state's iterations; fails the benchmark when there are any.
void ReportSteadyFrames(benchmark::State& state, size_t allocations);

// Runs `frame` once per iteration, counting only what the frame itself allocates (never the
// benchmark library's own bookkeeping), and reports it as "allocs/frame". A steady frame
// allocates nothing: any allocation fails the benchmark, and a failed benchmark makes the program
// exit with 1 (BenchMain.cpp), so the test command's smoke run catches it.
template <class Frame>
void MeasureSteadyFrames(benchmark::State& state, Frame&& frame) {
    size_t allocations = 0;
    for (auto _ : state) {
        const SteadyFrameScope scope;
        frame();
        allocations += scope.count();
    }
    ReportSteadyFrames(state, allocations);
}

}  // namespace pellix::bench
