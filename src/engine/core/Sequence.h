#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// When a suspended sequence may go on. A sequence never resumes in the frame it waited in.
struct WakeCondition {
    enum class Kind { NextFrame, Time, Predicate, Done };
    Kind kind = Kind::NextFrame;
    double untilTime = 0.0;
    std::function<bool()> predicate;
    std::shared_ptr<const bool> done;
    uint64_t suspendedFrame = 0;
};

// A timed sequence written as a C++20 coroutine:
//   Sequence LoadScene() { co_await NextFrame(); ... co_await WaitSeconds(3); }
// Start it with Component::startSequence; the engine resumes it on the frame loop.
class Sequence {
public:
    struct promise_type {
        WakeCondition wake;
        std::exception_ptr error;
        std::shared_ptr<bool> finished = std::make_shared<bool>(false);

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            *finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle_(handle) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a sequence inside another runs it as part of the outer one.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    Handle handle_;
};

namespace detail {
double sequenceClockTime();
uint64_t sequenceClockFrame();
// Starts a nested sequence under the owner of the sequence currently being resumed.
std::shared_ptr<const bool> startNested(Sequence sequence);

inline void suspendWith(Sequence::Handle h, WakeCondition wake) {
    wake.suspendedFrame = sequenceClockFrame();
    h.promise().wake = std::move(wake);
}
}  // namespace detail

// Waits until at least `seconds` of game time have passed.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        WakeCondition w;
        w.kind = WakeCondition::Kind::Time;
        w.untilTime = detail::sequenceClockTime() + seconds;
        detail::suspendWith(h, std::move(w));
    }
    void await_resume() const noexcept {}
};

// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const { detail::suspendWith(h, WakeCondition{}); }
    void await_resume() const noexcept {}
};

// Waits until the condition holds; it is tested once per frame.
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return false; }
    void await_suspend(Sequence::Handle h) const {
        WakeCondition w;
        w.kind = WakeCondition::Kind::Predicate;
        w.predicate = condition;
        detail::suspendWith(h, std::move(w));
    }
    void await_resume() const noexcept {}
};

struct Sequence::Awaiter {
    Sequence inner;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        WakeCondition w;
        w.kind = WakeCondition::Kind::Done;
        w.done = detail::startNested(std::move(inner));
        detail::suspendWith(h, std::move(w));
        // A nested sequence that ended at once lets the outer one go on in the next frame.
    }
    void await_resume() const noexcept {}
};

inline Sequence::Awaiter Sequence::operator co_await() && { return Awaiter{std::move(*this)}; }

}  // namespace engine
