// The per-frame steps of the gestures and the actions allocate nothing, with fingers, the mouse,
// keys and a pad all busy.
#include <atomic>
#include <cstdlib>
#include <new>

#include "InputRig.h"
#include "input/KaInput.h"
#include "input/KavraInput.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
// A breakpoint here shows who allocates inside a counted stretch.
[[gnu::noinline, maybe_unused]] void CountAllocation() {
    gAllocations.fetch_add(1);
}
}  // namespace

// AddressSanitizer brings its own allocator, which a replaced operator new would fight. GCC
// announces it with a macro, Clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define PELLIX_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLIX_UNDER_ASAN 1
#endif
#endif
#if defined(PELLIX_UNDER_ASAN)
#define PELLIX_COUNT_ALLOCATIONS 0
#else
#define PELLIX_COUNT_ALLOCATIONS 1
void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) CountAllocation();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// The replaced new above takes its memory from malloc, so free is the matching release; GCC
// cannot see that pairing through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
#endif

namespace pellix::test {
namespace {

class InputAllocationTest : public InputRig {};

TEST_F(InputAllocationTest, GestureAndActionStepsAllocateNothing) {
    if (!PELLIX_COUNT_ALLOCATIONS)
        GTEST_SKIP() << "allocations are not counted under AddressSanitizer";
    KaInput& gestures = *KaInput::I();
    KavraInput& actions = *KavraInput::I();
    in().PadConnected(2, "Xbox Wireless Controller");
    in().TouchDown(1, {500, 300});
    in().MouseButton(0, true, {200, 200});
    in().KeyDown(Key::Right);
    in().KeyDown(Key::LeftShift);
    Frame(3);  // pairing and first presses may log and set up
    auto readers = [] {
        int n = 0;
        for (int i = 0; i < KaInput::GetSlides().Count(); ++i)
            n += KaInput::GetSlides().Get(i) != nullptr;
        KavraInput::IsIntentButtonDown();
        KavraInput::GetNavigationVector();
        KavraInput::IsActionOn("Game/Toggle Preview");
        return n;
    };
    readers();  // the first lookup of each name fills the action cache

    long allocations = 0;
    int slides = 0;
    for (int f = 0; f < 120; ++f) {
        in().TouchMove(1, {500.0f + 3 * f, 300});
        in().MouseMove({200.0f + 2 * f, 200});
        in().PadAxisChange(2, PadAxis::LeftX, (f % 20) / 20.0f);
        in().PadButtonChange(2, PadButton::A, f % 10 < 5);
        if (f % 30 == 29) {
            in().TouchUp(1, {500.0f + 3 * f, 300});
        } else if (f % 30 == 0 && f > 0) {
            in().TouchDown(1, {500, 300});
        }
        Time::Advance(kStep);
        gAllocations = 0;
        gCounting = true;
        gestures.Step();
        actions.Step();
        gCounting = false;
        allocations += gAllocations;
        // Readers walk the records the way the game does.
        gAllocations = 0;
        gCounting = true;
        slides += readers();
        gCounting = false;
        allocations += gAllocations;
        gAllocations = 0;
        in().BeginFrame();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(slides, 200);  // the finger and the mouse were tracked all along
}

}  // namespace
}  // namespace pellix::test
