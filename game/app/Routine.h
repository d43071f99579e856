#pragma once
// A resumable routine: a C++20 coroutine that does some work, yields, and
// continues from there when it is advanced again. ManualCoroutine gives the
// yielded values their meaning:
//   co_yield nullptr;  or  co_yield Wait{};   wait until the next step
//   co_yield OtherRoutine(...);               run it nested, at once
//   co_yield 2;  co_yield 0.5f;               wait that many seconds (scaled time)
//   co_yield anything else;                   ignored, the routine goes on at once
// A double is refused at compile time (write 0.5f), because silently ignoring
// `co_yield 0.5` would be a trap.
//
// Routines are lazy: nothing runs until the first advance. Coroutine frames
// are recycled through per-size free lists, so owners that restart effects
// and blinks every few seconds do not go to the heap in steady play.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

namespace zarvik {

/// Yield tag: wait until the next step.
struct Wait {};

class RoutinePromise;

class Routine {
public:
    using promise_type = RoutinePromise;
    using Handle = std::coroutine_handle<RoutinePromise>;

    /// What the routine yielded last.
    enum class Yield : std::uint8_t { Nothing, Nested, Seconds, Other };

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// False for a default-constructed (null) routine.
    explicit operator bool() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    /// Runs to the next yield. True when it yielded, false once it has finished.
    bool MoveNext();
    Yield current() const;
    /// Seconds of the last `co_yield` of a number.
    float currentSeconds() const;
    /// Hands over the routine of the last `co_yield` of a routine.
    Routine TakeNested();

    /// Fills this thread's frame pool with room for the usual frame sizes,
    /// so that routines started during play do not allocate (the program
    /// calls it before its first step).
    static void ReserveFrames();

    /// Heap blocks (chunks of frames) ever taken by the frame pool of this
    /// thread; flat in steady play.
    static std::size_t heapFrameAllocations();

private:
    Handle handle_;
};

class RoutinePromise {
public:
    Routine get_return_object() { return Routine(Routine::Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { throw; }

    std::suspend_always yield_value(std::nullptr_t) { return Set(Routine::Yield::Nothing); }
    std::suspend_always yield_value(Wait) { return Set(Routine::Yield::Nothing); }
    std::suspend_always yield_value(Routine&& nested) {
        // A null routine is "nothing": wait, as a null iterator would.
        if (!nested) return Set(Routine::Yield::Nothing);
        nested_ = std::move(nested);
        return Set(Routine::Yield::Nested);
    }
    std::suspend_always yield_value(int seconds) {
        seconds_ = static_cast<float>(seconds);
        return Set(Routine::Yield::Seconds);
    }
    std::suspend_always yield_value(float seconds) {
        seconds_ = seconds;
        return Set(Routine::Yield::Seconds);
    }
    std::suspend_always yield_value(double) = delete;
    template <class T>
    std::suspend_always yield_value(T&&) {
        static_assert(!std::is_same_v<std::remove_cvref_t<T>, Routine>,
                      "yield a routine with std::move, or it would be ignored");
        return Set(Routine::Yield::Other);
    }

    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

private:
    friend class Routine;
    std::suspend_always Set(Routine::Yield kind) {
        kind_ = kind;
        return {};
    }

    Routine::Yield kind_ = Routine::Yield::Nothing;
    float seconds_ = 0;
    Routine nested_;
};

inline Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

inline Routine::~Routine() {
    if (handle_) handle_.destroy();
}

inline bool Routine::MoveNext() {
    if (done()) return false;
    handle_.resume();
    return !handle_.done();
}

inline Routine::Yield Routine::current() const {
    return handle_ ? handle_.promise().kind_ : Yield::Nothing;
}

inline float Routine::currentSeconds() const {
    return handle_ ? handle_.promise().seconds_ : 0;
}

inline Routine Routine::TakeNested() {
    return handle_ ? std::move(handle_.promise().nested_) : Routine();
}

}  // namespace zarvik
