#include "platform/core/task.h"

#include "platform/core/assert.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <exception>

namespace sw {

void Task::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error("Task failed: {}", e.what());
  } catch (...) {
    Log::Error("Task failed with an unknown error");
  }
}

namespace detail {
void Suspend(Task::Handle h, WaitState w) { Engine::Current().tasks().Suspend(h, std::move(w)); }
}  // namespace detail

void Seconds::await_suspend(Task::Handle h) const {
  WaitState w{WaitKind::Seconds};
  w.until = Engine::Current().time + static_cast<double>(seconds);
  detail::Suspend(h, std::move(w));
}

// A child task runs under the parent's owner; the parent resumes once the child is over.
void Task::Awaiter::await_suspend(Handle parent) {
  TaskScheduler& s = Engine::Current().tasks();
  WaitState w{WaitKind::Task};
  // The parent's owner is found through the scheduler's record of the parent.
  w.childTask = s.StartChildOf(parent.promise().id, std::move(*task)).id;
  detail::Suspend(parent, std::move(w));
}

// ---------------------------------------------------------------------------------------------

TaskScheduler::Record* TaskScheduler::Find(std::uint64_t id) {
  for (auto& r : records_)
    if (r->id == id) return r.get();
  return nullptr;
}
const TaskScheduler::Record* TaskScheduler::Find(std::uint64_t id) const {
  for (auto& r : records_)
    if (r->id == id) return r.get();
  return nullptr;
}

TaskHandle TaskScheduler::Start(Component* owner, Task task) {
  if (!task.valid()) return {};
  // Tasks end when their owner stops being active, so one started on an inactive owner could never run.
  SW_ASSERT(owner && owner->isActiveAndEnabled(), "StartTask: '{}' is not active", owner ? owner->name() : "?");
  if (!owner || !owner->isActiveAndEnabled()) return {};
  auto rec = std::make_unique<Record>();
  rec->id = ++nextId_;
  rec->owner = owner;
  rec->ownerRef = owner->ref();
  rec->handle = task.Release();
  rec->handle.promise().id = rec->id;
  Record* r = rec.get();
  records_.push_back(std::move(rec));
  std::uint64_t id = r->id;
  Resume(*r);
  if (depth_ == 0) Collect();
  return {id};
}

TaskHandle TaskScheduler::StartChildOf(std::uint64_t parentId, Task task) {
  Record* parent = Find(parentId);
  if (!parent) return {};
  return Start(parent->owner, std::move(task));
}

void TaskScheduler::Resume(Record& r) {
  if (r.cancelled || r.finished) return;
  Task::Handle h = r.handle;
  std::uint64_t id = r.id;
  ++r.onStack;
  ++depth_;
  h.resume();
  --depth_;
  // Records are heap-stable; the vector may have grown meanwhile, so look it up again.
  if (Record* again = Find(id)) {
    --again->onStack;
    if (h.done()) again->finished = true;
  }
}

void TaskScheduler::Suspend(Task::Handle h, WaitState w) {
  Engine& e = Engine::Current();
  w.frame = e.frameCount;
  w.inEndOfFrame = e.inEndOfFrame;
  h.promise().wait = std::move(w);
}

void TaskScheduler::Stop(std::uint64_t id) {
  if (Record* r = Find(id)) r->cancelled = true;
  if (depth_ == 0) Collect();
}

void TaskScheduler::StopAll(const Component* owner) {
  bool any = false;
  for (auto& r : records_)
    if (r->owner == owner && !r->cancelled && !r->finished) {
      r->cancelled = true;
      any = true;
    }
  if (any && depth_ == 0) Collect();
}

bool TaskScheduler::IsRunning(std::uint64_t id) const {
  const Record* r = Find(id);
  return r && !r->cancelled && !r->finished;
}

std::size_t TaskScheduler::RunningCount() const {
  return static_cast<std::size_t>(
      std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->cancelled && !r->finished; }));
}

bool TaskScheduler::IsDue(const Record& r, bool endOfFrame) const {
  if (r.cancelled || r.finished || r.onStack > 0) return false;
  const WaitState& w = r.handle.promise().wait;
  const Engine& e = Engine::Current();
  if (w.kind == WaitKind::EndOfFrame) return endOfFrame && !(w.inEndOfFrame && w.frame == e.frameCount);
  if (endOfFrame || e.frameCount <= w.frame) return false;
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds:
      // Game time is a double sum of frame durations; the tolerance keeps 6 × 1/60 from missing 0.1.
      return e.time + 1e-7 >= w.until;
    case WaitKind::Until: return !w.predicate || w.predicate();
    case WaitKind::Operation: return !w.operation || w.operation->isDone();
    case WaitKind::Task: return !IsRunning(w.childTask);
    case WaitKind::EndOfFrame: return false;
  }
  return false;
}

void TaskScheduler::RunDue(bool endOfFrame) {
  // A snapshot of ids: tasks started or stopped by the ones resumed here are looked up afresh.
  std::vector<std::uint64_t>& ids = dueScratch_;
  ids.clear();
  for (auto& r : records_) ids.push_back(r->id);
  for (std::uint64_t id : ids) {
    Record* r = Find(id);
    if (!r) continue;
    if (!r->ownerRef) {
      r->cancelled = true;
      continue;
    }
    if (IsDue(*r, endOfFrame)) Resume(*r);
  }
  if (depth_ == 0) Collect();
}

void TaskScheduler::Collect() {
  // Destroying a frame runs its destructors, which may stop other tasks: sweep until nothing dies.
  for (bool again = true; again;) {
    auto alive = std::stable_partition(records_.begin(), records_.end(), [](const std::unique_ptr<Record>& r) {
      return !((r->cancelled || r->finished) && r->onStack == 0);
    });
    std::vector<std::unique_ptr<Record>> dead(std::make_move_iterator(alive), std::make_move_iterator(records_.end()));
    records_.erase(alive, records_.end());
    again = !dead.empty();
    for (auto& r : dead) r->handle.destroy();
  }
}

void TaskScheduler::Clear() {
  for (auto& r : records_) r->cancelled = true;
  if (depth_ == 0) Collect();
}

}  // namespace sw
