// The routine scheduler's side of a routine: its waits, its chain of children, its frame.
#include "engine/Routine.h"

#include <array>
#include <exception>
#include <limits>
#include <new>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"

namespace pellix {
namespace {
// Timed waits compare clocks that advance by float steps, so a wait of 0.35 s at 1/60 s must
// not slip a frame because 21 steps sum to 0.34999999.
constexpr double kClockEpsilon = 1e-6;

// Ended routines' frames, kept by size for the next routine of that size: a move starts a
// card's entry and flip and the move delay, and every one would otherwise allocate its frame.
// Frames are rounded up to a size class, and a few are kept per class. Routines run on the
// game's thread only. Under AddressSanitizer each frame is freed at once, so that a routine
// touched after its end is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepFrames = false;
#else
constexpr bool kKeepFrames = true;
#endif
#else
constexpr bool kKeepFrames = true;
#endif
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kLargestKeptFrame = 2048;
constexpr std::size_t kKeptPerSize = 32;

// Never destroyed: routines may still end while the program's statics are torn down.
std::array<std::vector<void*>, kLargestKeptFrame / kFrameGrain>& KeptFrames() {
    static auto* kept = new std::array<std::vector<void*>, kLargestKeptFrame / kFrameGrain>;
    return *kept;
}

bool Keeps(std::size_t size) {
    return kKeepFrames && size > 0 && size <= kLargestKeptFrame;
}
std::vector<void*>& KeptOfSize(std::size_t size) {
    return KeptFrames()[(size - 1) / kFrameGrain];
}

void DestroyChain(Routine::Handle h) {
    while (h) {
        Routine::Handle child = std::exchange(h.promise().child, {});
        h.destroy();
        h = child;
    }
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (!Keeps(size)) return ::operator new(size);
    std::vector<void*>& kept = KeptOfSize(size);
    if (!kept.empty()) {
        void* frame = kept.back();
        kept.pop_back();
        return frame;
    }
    // Room for every frame the class keeps, reserved once, so that keeping one never
    // allocates (operator delete may not fail).
    kept.reserve(kKeptPerSize);
    return ::operator new(((size - 1) / kFrameGrain + 1) * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (Keeps(size)) {
        std::vector<void*>& kept = KeptOfSize(size);
        if (kept.size() < kept.capacity()) {
            kept.push_back(frame);
            return;
        }
    }
    ::operator delete(frame);
}

void Routine::promise_type::unhandled_exception() {
    // No exception may leave a component: log it and end this routine.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
    done = true;
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    resumeFrame = Time::frameCount + 1;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::GameTime;
    until = Time::time + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = Wait::RealTime;
    until = Time::unscaledTime + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Condition;
    condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(Routine&& r) {
    wait = Wait::Child;
    child = r.release();
    // The child runs at once up to its first wait, as if it had been started on its own.
    if (child && !child.promise().done) child.resume();
    return {};
}

void Routine::Destroy() {
    DestroyChain(handle_);
    handle_ = {};
}

void Routine::Begin() {
    if (handle_ && !handle_.promise().done) handle_.resume();
}

namespace {
bool Ready(Routine::promise_type& p) {
    switch (p.wait) {
        case Routine::Wait::None:
            return true;
        case Routine::Wait::Frame:
            return Time::frameCount >= p.resumeFrame;
        case Routine::Wait::GameTime:
            return Time::time + kClockEpsilon >= p.until;
        case Routine::Wait::RealTime:
            return Time::unscaledTime + kClockEpsilon >= p.until;
        case Routine::Wait::Condition:
            return !p.condition || p.condition();
        case Routine::Wait::Child:
            return false;
    }
    return true;
}

// Advances one coroutine of a chain; returns true while it still runs.
bool TickHandle(Routine::Handle h) {
    auto& p = h.promise();
    if (p.done) return false;
    if (p.wait == Routine::Wait::Child) {
        if (p.child && TickHandle(p.child)) return true;
        DestroyChain(std::exchange(p.child, {}));
        p.wait = Routine::Wait::None;
    } else if (!Ready(p)) {
        return true;
    }
    p.wait = Routine::Wait::None;
    p.condition = nullptr;
    h.resume();
    return !p.done;
}
}  // namespace

bool Routine::Tick() {
    return handle_ && TickHandle(handle_);
}

double Routine::TimedWaitEnd() const {
    Handle h = handle_;
    while (h && !h.promise().done && h.promise().wait == Wait::Child) h = h.promise().child;
    if (!h || h.promise().done) return std::numeric_limits<double>::infinity();
    const promise_type& p = h.promise();
    if (p.wait == Wait::RealTime) return p.until;
    if (p.wait == Wait::GameTime) return Time::RealTimeAtGameTime(p.until);
    return std::numeric_limits<double>::infinity();
}

}  // namespace pellix
