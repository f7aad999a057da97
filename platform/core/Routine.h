#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser toolchain's library has coroutines under their pre-standard names.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace kf {

// What a suspended routine waits for.
struct Wait {
    enum class Kind { None, Seconds, Frame, EndOfFrame, Until };
    Kind kind = Kind::None;
    std::int64_t wakeTick = 0;        // Seconds: scaled clock tick to resume at
    std::uint64_t afterFrame = 0;     // never resume in the frame that suspended
    std::function<bool()> condition;  // Until
};

// Awaitables. `co_await seconds(1.5f)` waits on the scaled game clock (so it
// stands still at time scale 0); `co_await nextFrame()` and `co_await until(f)`
// go on at time scale 0; `co_await endOfFrame()` resumes after the overlay.
struct WaitSeconds { float seconds; };
struct WaitNextFrame {};
struct WaitEndOfFrame {};
struct WaitUntil { std::function<bool()> condition; };

inline WaitSeconds seconds(float s) { return {s}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitEndOfFrame endOfFrame() { return {}; }
inline WaitUntil until(std::function<bool()> condition) { return {std::move(condition)}; }

class RoutineScheduler;

// A resumable routine: a C++20 coroutine that returns Routine. Hand it to
// Component::startRoutine; the scheduler owns and resumes it.
class Routine {
public:
    struct promise_type {
        Wait wait;
        RoutineScheduler* scheduler = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Suspend {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(WaitSeconds w);
        Suspend await_transform(WaitNextFrame);
        Suspend await_transform(WaitEndOfFrame);
        Suspend await_transform(WaitUntil w);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

}  // namespace kf
