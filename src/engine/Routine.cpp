#include "engine/Routine.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace pellix {
namespace {
// Timed waits compare clocks that advance by float steps, so a wait of 0.35 s at 1/60 s must
// not slip a frame because 21 steps sum to 0.34999999.
constexpr double kClockEpsilon = 1e-6;

void DestroyChain(Routine::Handle h) {
    while (h) {
        Routine::Handle child = std::exchange(h.promise().child, {});
        h.destroy();
        h = child;
    }
}
}  // namespace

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

}  // namespace pellix
