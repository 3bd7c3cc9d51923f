#pragma once
// Timed routines: C++20 coroutines that run across frames on the behaviour that started them.
//
//     Routine Blink() {
//         co_await WaitForSeconds(0.5f); // game time: stretched or stopped by the time scale
//         Hide();
//         co_await NextFrame();
//         Show();
//     }
//     StartRoutine(Blink());
//
// A routine runs synchronously up to its first wait when it is started. It ends when it returns, when its
// behaviour stops all its routines, or when its behaviour's scene object is deactivated or destroyed.
// Parameters are taken by value: a routine outlives the call that created it.

#include "engine/core/frame_pool.hpp"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class RoutineScheduler;

struct WaitForRoutine;

// Identifies a started routine; stays usable (and reports not running) after the routine ends.
// `co_await handle` waits for that routine to end.
struct RoutineHandle {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0; // 0: no routine

    bool valid() const { return generation != 0; }
    bool IsRunning() const;
    WaitForRoutine operator co_await() const;
};

enum class WaitKind : std::uint8_t {
    None,    // running or ready
    Frame,   // resume in the next frame's routine phase
    Seconds, // resume once this much game time has passed
    Routine, // resume when another routine ends
};

struct WaitState {
    WaitKind kind = WaitKind::None;
    float seconds = 0.0f;
    RoutineHandle other;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        static void* operator new(std::size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) { FramePool::Free(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Hands the coroutine to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

// co_await NextFrame(): resume in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {WaitKind::Frame, 0.0f, {}}; }
    void await_resume() const noexcept {}
};

// co_await WaitForSeconds(s): resume once s seconds of game time have passed.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Seconds, seconds, {}};
    }
    void await_resume() const noexcept {}
};

// co_await WaitForRoutine(handle) (or co_await StartRoutine(...)): resume when that routine has ended.
struct WaitForRoutine {
    RoutineHandle other;
    bool await_ready() const noexcept { return !other.IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Routine, 0.0f, other};
    }
    void await_resume() const noexcept {}
};

inline WaitForRoutine RoutineHandle::operator co_await() const {
    return WaitForRoutine{*this};
}

} // namespace engine
