#pragma once
// Frame routines: C++20 coroutines that run over several frames.
//
//     Routine Blink(Renderer& r) {
//         co_await WaitSeconds{0.5f};   // scaled time, checked after the frame updates
//         co_await NextFrame{};
//         co_await NextPhysicsStep{};
//         co_await EndOfFrame{};
//     }
//     handle = startRoutine(Blink(r));
//
// A routine belongs to the component that started it. It is stopped by handle, by
// stopAllRoutines, or when its owner is destroyed or its object deactivated.
// A stopped routine's frame is destroyed at a suspension point, never while it runs.
#include <coroutine>
#include <cstdint>
#include <exception>

#include "platform/memory/block_pool.hpp"

namespace platform {

class RoutineScheduler;

enum class RoutineWait : uint8_t { None, Seconds, NextFrame, PhysicsStep, EndOfFrame };

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;
        RoutineWait wait = RoutineWait::None;
        float secondsLeft = 0.0f;

        // Frames come from the pool of ended ones (block_pool.hpp).
        static void* operator new(size_t size) { return BlockPool::allocate(size); }
        static void operator delete(void* frame, size_t size) noexcept {
            BlockPool::release(frame, size);
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    /// Hands the coroutine over (used by the scheduler).
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_{};
};

/// Identifies a started routine; reads as not running once it ended or was stopped.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;
    bool empty() const { return generation == 0; }
};

namespace detail {
struct RoutineAwait {
    RoutineWait kind;
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().secondsLeft = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitSeconds {
    float seconds;
    detail::RoutineAwait operator co_await() const { return {RoutineWait::Seconds, seconds}; }
};
struct NextFrame {
    detail::RoutineAwait operator co_await() const { return {RoutineWait::NextFrame, 0.0f}; }
};
struct NextPhysicsStep {
    detail::RoutineAwait operator co_await() const { return {RoutineWait::PhysicsStep, 0.0f}; }
};
struct EndOfFrame {
    detail::RoutineAwait operator co_await() const { return {RoutineWait::EndOfFrame, 0.0f}; }
};

}  // namespace platform
