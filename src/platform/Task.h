#pragma once

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace nw {

class Component;
class TaskScheduler;

/// Bookkeeping of one started task (a root coroutine and whatever it awaits).
struct CoroutineState : std::enable_shared_from_this<CoroutineState> {
    TaskScheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    std::coroutine_handle<> root;
    bool running = true;
    bool resuming = false;
    std::size_t index = 0;
};

/// Handle to a started task; empty once it finished or was stopped.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::weak_ptr<CoroutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && s->running;
    }

private:
    friend class TaskScheduler;
    std::weak_ptr<CoroutineState> state_;
};

/// A timed task: a coroutine that awaits frames, seconds or conditions. Starts suspended; a
/// component's StartCoroutine runs it. Awaiting a Task from another runs it as a nested step.
class [[nodiscard]] Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
            auto next = h.promise().continuation;
            return next ? next : std::noop_coroutine();
        }
        void await_resume() const noexcept {}
    };

    struct promise_type {
        CoroutineState* state = nullptr;
        std::coroutine_handle<> continuation;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() {
        if (handle_) handle_.destroy();
    }

    bool IsValid() const { return static_cast<bool>(handle_); }

    // Awaiting a task from another task runs it now, inside the caller's stretch.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().state = parent.promise().state;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    friend class TaskScheduler;
    explicit Task(Handle h) : handle_(h) {}
    Handle Release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

namespace detail {
void ScheduleNextFrame(Task::Handle h);
void ScheduleGameSeconds(Task::Handle h, double seconds);
void ScheduleUnscaledSeconds(Task::Handle h, double seconds);
void ScheduleEndOfFrame(Task::Handle h);
void ScheduleCondition(Task::Handle h, std::function<bool()> condition);
}  // namespace detail

/// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::ScheduleNextFrame(h); }
    void await_resume() const noexcept {}
};

/// Resumes once this many seconds of game time (scaled) have passed.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::ScheduleGameSeconds(h, seconds); }
    void await_resume() const noexcept {}
};

/// Resumes once this many seconds of unscaled time have passed (runs while the time scale is 0).
struct WaitUnscaledSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::ScheduleUnscaledSeconds(h, seconds); }
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame, after every update.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const { detail::ScheduleEndOfFrame(h); }
    void await_resume() const noexcept {}
};

/// Resumes on the first frame on which the condition holds (checked once per frame).
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) { detail::ScheduleCondition(h, std::move(condition)); }
    void await_resume() const noexcept {}
};

}  // namespace nw
