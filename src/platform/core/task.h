#pragma once
// Frame tasks: C++20 coroutines owned by a component and resumed at fixed stages of the frame.
//
//   Task Blink() { while (true) { co_await Seconds(0.5f); Toggle(); } }
//   StartTask(Blink());
//
// Parameters are taken by value: a reference parameter or a capturing lambda coroutine would
// outlive what it refers to. Every wait lasts at least until the next frame, except EndOfFrame,
// which resumes at the end of the current frame.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace sw {

class Component;
class AsyncOperation;

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, Until, Operation, Task };

struct WaitState {
  WaitState() = default;
  explicit WaitState(WaitKind k) : kind(k) {}
  WaitKind kind = WaitKind::None;
  std::uint64_t frame = 0;  // frame in which the task suspended
  bool inEndOfFrame = false;
  double until = 0;  // game time, for Seconds
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;
  std::uint64_t childTask = 0;
};

class Task {
 public:
  struct promise_type {
    WaitState wait;
    std::uint64_t id = 0;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : handle_(h) {}
  Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = o.handle_;
      o.handle_ = nullptr;
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }
  bool valid() const { return static_cast<bool>(handle_); }

  /// Awaiting a task runs it as a child of the same owner and resumes when it has finished.
  struct Awaiter {
    Task* task;
    bool await_ready() const noexcept { return !task->valid(); }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{this}; }

 private:
  Handle handle_{};
};

/// Refers to a started task; 0 means none. Stopping a finished task does nothing.
struct TaskHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

namespace detail {
void Suspend(Task::Handle h, WaitState w);
}

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const { detail::Suspend(h, WaitState{WaitKind::NextFrame}); }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const { detail::Suspend(h, WaitState{WaitKind::EndOfFrame}); }
  void await_resume() const noexcept {}
};

/// Game time (scaled frame durations), counted from the frame in which the wait starts.
struct Seconds {
  float seconds;
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const;
  void await_resume() const noexcept {}
};

/// Checked once per frame at the task stage, from the next frame on.
struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const {
    WaitState w{WaitKind::Until};
    w.predicate = predicate;
    detail::Suspend(h, std::move(w));
  }
  void await_resume() const noexcept {}
};

}  // namespace sw
