#pragma once
// The engine context: every object, scene, task and clock of one run. One Engine is current at a
// time (tests make a fresh one per case); the static APIs (Time, SceneManager, Instantiate...) act on it.
#include "platform/core/object.h"
#include "platform/core/scene_manager.h"
#include "platform/core/task.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sw {

class World {
 public:
  // Object bookkeeping.
  GameObject* Adopt(std::unique_ptr<GameObject> obj);
  void QueueDestroy(GameObject* obj, double atTime);
  void QueueDestroy(Component* c);
  /// Frees at once. Not while the world walks its objects (asserted; the object is then queued).
  void DestroyNow(GameObject* obj);
  void DestroyAllInScene(Scene* scene);
  void DestroyEverything();
  std::vector<GameObject*> RootsOf(const Scene* scene) const;
  std::size_t ObjectCount() const { return objects_.size(); }

  // Lifecycle.
  void RefreshLifecycle(GameObject* root);
  void OnAttached(Component* c);
  int buildDepth = 0;
  std::vector<Ref<GameObject>> builtRoots;
  void EndBuild();

  // Frame stages.
  void RunStartAndUpdate();
  void RunLateUpdate();
  void RunDeferredDestruction(double now);
  void BroadcastFocus(bool focus);
  void BroadcastPause(bool paused);
  /// True while Start/Update/LateUpdate, a lifecycle refresh, a broadcast or an immediate
  /// destruction walks the objects.
  bool IsWalking() const { return walking_ > 0; }

 private:
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void FreeObject(GameObject* obj);
  void FreeComponent(Component* c);
  void CallOnDestroyRecursive(GameObject* obj);
  void CompactLists();
  void ForEachEnabled(const std::function<void(Component&)>& call);

  std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> order_;  // creation order
  std::vector<Component*> updateList_;
  std::vector<Component*> lateUpdateList_;
  std::vector<Component*> startQueue_;
  std::size_t updateHoles_ = 0;
  std::size_t lateHoles_ = 0;
  struct PendingDestroy {
    Ref<GameObject> obj;
    double at;
  };
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  int walking_ = 0;
};

class TaskScheduler {
 public:
  TaskHandle Start(Component* owner, Task task);
  TaskHandle StartChildOf(std::uint64_t parentId, Task task);
  void Stop(std::uint64_t id);
  void StopAll(const Component* owner);
  bool IsRunning(std::uint64_t id) const;
  /// Resumes tasks whose wait is over: kind NextFrame/Seconds/Until/Operation/Task at the task stage,
  /// EndOfFrame at the end of the frame.
  void RunDue(bool endOfFrame);
  void Suspend(Task::Handle h, WaitState w);
  std::size_t RunningCount() const;
  void Clear();

 private:
  struct Record {
    std::uint64_t id;
    Component* owner;
    Ref<Component> ownerRef;
    Task::Handle handle;
    bool cancelled = false;
    bool finished = false;
    int onStack = 0;
  };
  void Resume(Record& r);
  bool IsDue(const Record& r, bool endOfFrame) const;
  void Collect();
  Record* Find(std::uint64_t id);
  const Record* Find(std::uint64_t id) const;
  std::vector<std::unique_ptr<Record>> records_;
  std::uint64_t nextId_ = 0;
  int depth_ = 0;
  std::vector<std::uint64_t> dueScratch_;
};

struct FrameHooks {
  /// Pointer events into the UI event system (stage 1).
  std::function<void()> input;
  /// Cameras by depth, then the UI (stage 5).
  std::function<void()> render;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  /// One frame of dt seconds: input, Start/Update, tasks (and finished scene operations),
  /// LateUpdate, render, end-of-frame tasks, deferred destruction.
  void Frame(float dt);
  /// Focus and pause notifications from the platform, delivered to every active component.
  void SetFocus(bool focused);
  void SetPaused(bool paused);

  /// Per-engine state of the modules above the core (physics world, UI state, ...), one slot per
  /// type, made on first use. Destroyed after every object, so components may still reach their
  /// module while they go.
  template <class T>
  T& Module() {
    const std::size_t slot = ModuleSlot<T>();
    if (slot >= modules_.size()) modules_.resize(slot + 1);
    auto& module = modules_[slot];
    if (!module) module = std::make_shared<T>();
    return *static_cast<T*>(module.get());
  }

  World& world() { return world_; }
  TaskScheduler& tasks() { return tasks_; }
  SceneManager& scenes() { return scenes_; }
  FrameHooks& hooks() { return hooks_; }

  float deltaTime = 0;
  double time = 0;
  std::uint64_t frameCount = 0;
  bool inEndOfFrame = false;
  int targetFrameRate = -1;
  int screenWidth = 1080;
  int screenHeight = 1920;
  bool focused = true;
  bool quitRequested = false;
  std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();

 private:
  // Slots are numbered per type for the whole process, the first time a type asks for one.
  static std::size_t NextModuleSlot();
  template <class T>
  static std::size_t ModuleSlot() {
    static const std::size_t slot = NextModuleSlot();
    return slot;
  }
  std::vector<std::shared_ptr<void>> modules_;
  World world_;
  TaskScheduler tasks_;
  SceneManager scenes_;
  FrameHooks hooks_;
  Engine* previous_ = nullptr;
};

}  // namespace sw
