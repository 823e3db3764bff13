#pragma once
// Counts heap allocations made by this program (operator new is replaced in
// AllocationCounter.cpp), so a benchmark can prove a steady frame allocates nothing.
#include <cstddef>

namespace pellix::bench {

size_t AllocationCount();

// Allocations made while the object lived.
class AllocationScope {
public:
    AllocationScope() : start_(AllocationCount()) {}
    size_t count() const { return AllocationCount() - start_; }

private:
    size_t start_;
};

}  // namespace pellix::bench
