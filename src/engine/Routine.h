#pragma once
// Routines: timed behaviour written as C++20 coroutines. A component starts one with
// StartRoutine(); the routine runs at once up to its first wait, then is resumed once per frame
// (after the updates) whenever its wait is over. It stops when its owner is disabled or destroyed.
//
//   Routine Blink() {
//       co_await WaitSeconds(0.2f);       // game time
//       co_await WaitRealSeconds(0.1f);   // real time, ignores the time scale
//       co_await NextFrame();
//       co_await WaitUntil([this] { return ready; });
//       co_await Fade();                  // another routine, run to its end
//   }
#include <coroutine>
#include <cstddef>
#include <functional>
#include <utility>

namespace pellix {

struct NextFrame {};
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
};
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
};
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Frame, GameTime, RealTime, Condition, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;     // clock value to reach for the timed waits
        int resumeFrame = 0;  // for Frame: the first frame it may resume on
        std::function<bool()> condition;
        Handle child;  // for Child: the routine being waited for (owned)
        bool done = false;

        // Frames of ended routines are kept for the next ones of their size (Routine.cpp): a
        // move starts a few short routines, which would otherwise allocate every time.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Routine&& r);
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.promise().done; }

    // Runs the routine until its first wait. Called once by the scheduler when it is started.
    void Begin();
    // Resumes the routine when its wait is over. Returns true while it still runs.
    bool Tick();
    // When its timed wait (its own, or the innermost routine's it waits for) ends on the real
    // clock; infinity for a wait of another kind (a frame, a condition) or a routine done.
    double TimedWaitEnd() const;

    Handle release() { return std::exchange(handle_, {}); }

private:
    void Destroy();
    Handle handle_;
};

// Identifies a running routine or delayed call; 0 is never a valid id.
using RoutineId = unsigned;

}  // namespace pellix
