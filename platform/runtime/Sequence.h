#pragma once

#include <coroutine>
#include <cstdint>
#include <utility>

namespace rr {

class Runtime;

// What a suspended sequence waits for.
struct SequenceWait {
    enum class Kind { None, ScaledSeconds, RealSeconds, NextFrame };
    Kind kind = Kind::None;
    double until = 0.0;           // scaled or real time at which it resumes
    std::uint64_t afterFrame = 0; // frame count after which it resumes
};

// A timed sequence: a C++20 coroutine started by a script and resumed by the runtime after the
// frame's scripts. It ends when it returns or when its script's object is destroyed or
// deactivated.
//
//   Sequence countdown() { co_await seconds(1); ...; co_await realSeconds(2); ... }
class Sequence {
  public:
    struct promise_type {
        Runtime* runtime = nullptr;
        SequenceWait wait;
        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle handle) : handle(handle) {}
    Sequence(Sequence&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    // Hands the coroutine over to whoever runs it (the runtime).
    Handle release() { return std::exchange(handle, {}); }

  private:
    Handle handle;
};

// Awaitables. Scaled seconds follow the time scale (0 never resumes); real seconds do not.
struct WaitSeconds {
    double seconds;
    bool real;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds seconds(double s) {
    return {s, false};
}
inline WaitSeconds realSeconds(double s) {
    return {s, true};
}
inline WaitNextFrame nextFrame() {
    return {};
}

} // namespace rr
