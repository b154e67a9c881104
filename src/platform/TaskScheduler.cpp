/*
 * Runs coroutines in stretches between awaits. Start registers a task and runs it to its first
 * suspension; what it awaits puts it, through the detail functions, into one of five waiting
 * lists, from which ResumeFrame or ResumeEndOfFrame hands it back to Resume. List entries share
 * the task's state but do not own its frame: a stopped task may leave an entry behind, so running
 * must be checked before the handle is used.
 */
#include "TaskScheduler.h"

#include <utility>

#include "Engine.h"
#include "FrameTime.h"

namespace nw {

namespace detail {
namespace {
// Start sets the state pointer of a root, and awaiting a task copies it from the parent, so this
// needs a coroutine reached through Start.
TaskScheduler& SchedulerOf(Task::Handle h) {
    return *h.promise().state->scheduler;
}
}  // namespace
void ScheduleNextFrame(Task::Handle h) {
    SchedulerOf(h).AddNextFrame(h);
}
void ScheduleGameSeconds(Task::Handle h, double s) {
    SchedulerOf(h).AddGameSeconds(h, s);
}
void ScheduleUnscaledSeconds(Task::Handle h, double s) {
    SchedulerOf(h).AddUnscaledSeconds(h, s);
}
void ScheduleEndOfFrame(Task::Handle h) {
    SchedulerOf(h).AddEndOfFrame(h);
}
void ScheduleCondition(Task::Handle h, std::function<bool()> c) {
    SchedulerOf(h).AddCondition(h, std::move(c));
}
}  // namespace detail

TaskScheduler::~TaskScheduler() {
    // Destroying a root frame destroys the nested tasks it holds.
    for (auto& state : running_) {
        state->running = false;
        if (state->root) state->root.destroy();
        state->root = {};
    }
}

Coroutine TaskScheduler::Start(const Component& owner, Task task) {
    if (!task.IsValid()) return {};
    auto state = std::make_shared<CoroutineState>();
    state->scheduler = this;
    state->owner = &owner;
    // Ownership of the frame moves to state->root here; otherwise the Task's destructor would
    // destroy it as well.
    Task::Handle handle = task.Release();
    handle.promise().state = state.get();
    state->root = handle;
    state->index = running_.size();
    running_.push_back(state);
    Coroutine result(state);
    // Runs the first stretch before returning. If the task ends without suspending, the returned
    // Coroutine is already empty.
    Resume(state, handle);
    return result;
}

void TaskScheduler::Resume(const std::shared_ptr<CoroutineState>& state, std::coroutine_handle<> handle) {
    state->resuming = true;
    // A task runs on behalf of its owner: what it starts belongs to the owner.
    Engine::HookScope scope(state->owner->GetEngine(), state->owner);
    handle.resume();
    state->resuming = false;
    // Tests the root, not the handle: a nested task that ends passes control straight to its
    // parent, so the handle's frame may be gone by now.
    if (!state->running || state->root.done()) Finish(*state);
}

void TaskScheduler::Finish(CoroutineState& state) {
    state.running = false;
    if (state.resuming) return;  // the frame is on the stack; Resume finishes it when it returns
    if (state.root) {
        state.root.destroy();
        state.root = {};
    }
    // Swap-remove from the running list; waiting entries see running == false and drop out.
    const std::size_t index = state.index;
    if (index < running_.size() && running_[index].get() == &state) {
        // With three tasks and index 0 ending, the task in slot 2 moves to slot 0 and takes index
        // 0. The extra reference keeps state valid once its slot is overwritten.
        auto keepAlive = running_[index];
        running_[index] = std::move(running_.back());
        running_[index]->index = index;
        running_.pop_back();
    }
}

void TaskScheduler::Stop(const Coroutine& coroutine) {
    if (auto state = coroutine.state_.lock(); state && state->running) Finish(*state);
}

void TaskScheduler::StopAllOf(const Component& owner) {
    // Going backwards, a swap-remove fills slot i from a higher slot already looked at. The bound
    // is tested again because destroying a frame runs destructors, which may shrink the list.
    for (std::size_t i = running_.size(); i-- > 0;) {
        if (i < running_.size() && running_[i]->owner == &owner && running_[i]->running) {
            auto state = running_[i];
            Finish(*state);
        }
    }
}

std::shared_ptr<CoroutineState> TaskScheduler::Shared(Task::Handle h) const {
    return h.promise().state->shared_from_this();
}

void TaskScheduler::AddNextFrame(Task::Handle h) {
    nextFrame_.push_back({Shared(h), h});
}
void TaskScheduler::AddGameSeconds(Task::Handle h, double seconds) {
    gameTimed_.push_back({Shared(h), h, time_.time + seconds});
}
void TaskScheduler::AddUnscaledSeconds(Task::Handle h, double seconds) {
    unscaledTimed_.push_back({Shared(h), h, time_.unscaledTime + seconds});
}
void TaskScheduler::AddEndOfFrame(Task::Handle h) {
    endOfFrame_.push_back({Shared(h), h});
}
void TaskScheduler::AddCondition(Task::Handle h, std::function<bool()> condition) {
    conditions_.push_back({Shared(h), h, std::move(condition)});
}

void TaskScheduler::ResumeTimed(std::vector<Timed>& list, double now) {
    // Entries added while resuming wait at least until the next frame.
    const std::size_t count = list.size();
    std::size_t kept = 0;
    std::vector<Timed>& due = dueScratch_;
    due.clear();
    // No task runs in this pass, so the list cannot grow under the loop. With resumeAt 10.5, 12
    // and 10.2 at now 10.5, the first and third go to due, 12 moves to slot 0 and slots 1 and 2
    // are erased.
    for (std::size_t i = 0; i < count; ++i) {
        Timed& entry = list[i];
        if (!entry.state->running) continue;
        if (entry.resumeAt <= now) {
            due.push_back(std::move(entry));
        } else {
            list[kept++] = std::move(entry);
        }
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept),
               list.begin() + static_cast<std::ptrdiff_t>(count));
    for (Timed& entry : due) {
        if (entry.state->running) Resume(entry.state, entry.handle);
    }
    due.clear();
}

void TaskScheduler::ResumeFrame() {
    nextFrameScratch_.clear();
    std::swap(nextFrame_, nextFrameScratch_);
    for (Waiting& entry : nextFrameScratch_) {
        if (entry.state->running) Resume(entry.state, entry.handle);
    }
    nextFrameScratch_.clear();

    // Comes after the next-frame list, so a task resumed above that then awaits zero seconds goes
    // on in this same call.
    ResumeTimed(gameTimed_, time_.time);
    ResumeTimed(unscaledTimed_, time_.unscaledTime);

    // The lists swap with scratch lists that keep their capacity, so waiting costs no allocation.
    conditionsScratch_.clear();
    std::swap(conditionsScratch_, conditions_);
    for (Conditional& entry : conditionsScratch_) {
        if (!entry.state->running) continue;
        if (entry.condition()) {
            // The condition may itself have stopped the task, so running is read again.
            if (entry.state->running) Resume(entry.state, entry.handle);
        } else {
            conditions_.push_back(std::move(entry));
        }
    }
    conditionsScratch_.clear();
}

void TaskScheduler::ResumeEndOfFrame() {
    endOfFrameScratch_.clear();
    // A task that awaits the end of frame again lands in the emptied list and waits for the next
    // call.
    std::swap(endOfFrameScratch_, endOfFrame_);
    for (Waiting& entry : endOfFrameScratch_) {
        if (entry.state->running) Resume(entry.state, entry.handle);
    }
    endOfFrameScratch_.clear();
}

}  // namespace nw
