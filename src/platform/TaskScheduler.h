/*
 * Keeps started coroutines and the lists they wait in, and owns each task's frame from Start until
 * the task ends or is stopped. Nothing moves on by itself: tasks advance when ResumeFrame or
 * ResumeEndOfFrame is called. Waits in seconds are measured on the FrameTime passed at
 * construction, which is held by reference and must outlive the scheduler.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Task.h"

namespace nw {

struct FrameTime;

/// Runs started tasks and resumes them when what they await has happened.
class TaskScheduler {
public:
    explicit TaskScheduler(const FrameTime& time) : time_(time) {}
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;
    ~TaskScheduler();

    Coroutine Start(const Component& owner, Task task);
    void Stop(const Coroutine& coroutine);
    void StopAllOf(const Component& owner);

    /// Resumes tasks waiting for the next frame, for seconds, or for a condition.
    void ResumeFrame();
    void ResumeEndOfFrame();

    std::size_t RunningCount() const { return running_.size(); }

    void AddNextFrame(Task::Handle h);
    void AddGameSeconds(Task::Handle h, double seconds);
    void AddUnscaledSeconds(Task::Handle h, double seconds);
    void AddEndOfFrame(Task::Handle h);
    void AddCondition(Task::Handle h, std::function<bool()> condition);

private:
    struct Waiting {
        std::shared_ptr<CoroutineState> state;
        // The coroutine that is suspended, which may be nested below the state's root.
        std::coroutine_handle<> handle;
    };
    struct Timed {
        std::shared_ptr<CoroutineState> state;
        std::coroutine_handle<> handle;
        // Absolute time on the clock of its list: a 2-second wait begun at 10 stores 12.
        double resumeAt;
    };
    struct Conditional {
        std::shared_ptr<CoroutineState> state;
        std::coroutine_handle<> handle;
        std::function<bool()> condition;
    };

    std::shared_ptr<CoroutineState> Shared(Task::Handle h) const;
    void Resume(const std::shared_ptr<CoroutineState>& state, std::coroutine_handle<> handle);
    void Finish(CoroutineState& state);
    void ResumeTimed(std::vector<Timed>& list, double now);

    const FrameTime& time_;
    // Each state's index must equal its slot here, since Finish uses it to remove a task without
    // searching.
    std::vector<std::shared_ptr<CoroutineState>> running_;
    std::vector<Waiting> nextFrame_;
    std::vector<Waiting> nextFrameScratch_;
    std::vector<Timed> gameTimed_;
    std::vector<Timed> unscaledTimed_;
    std::vector<Conditional> conditions_;
    std::vector<Conditional> conditionsScratch_;
    std::vector<Waiting> endOfFrame_;
    std::vector<Waiting> endOfFrameScratch_;
    std::vector<Timed> dueScratch_;
};

}  // namespace nw
