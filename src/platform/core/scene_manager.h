#pragma once
// Scenes are named builders. Loads and unloads are asynchronous: they complete at the task stage of
// a later frame, and a frame task can co_await them.
#include "platform/core/ref.h"
#include "platform/core/task.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sw {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : 0.0f; }

 private:
  friend class SceneManager;
  bool done_ = false;
};

/// Holds a scene operation; co_await it inside a frame task.
class SceneOperation {
 public:
  SceneOperation() = default;
  explicit SceneOperation(std::shared_ptr<AsyncOperation> op) : op_(std::move(op)) {}
  bool isDone() const { return !op_ || op_->isDone(); }
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) const {
    WaitState w{WaitKind::Operation};
    w.operation = op_;
    detail::Suspend(h, std::move(w));
  }
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<AsyncOperation> op_;
};

class Scene {
 public:
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class SceneManager;
  friend class World;
  std::string name_;
  bool loaded_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  /// Makes the steps of one load of a scene built in steps; they may share state of that load.
  using StepsBuilder = std::function<std::vector<Builder>()>;

  /// Scenes must be registered before they are loaded; registering again replaces the builder.
  static void Register(const std::string& name, Builder builder);
  /// A scene too big to build in one frame: with building in steps on, a load runs one step a
  /// frame. Nothing built wakes before the last step is done, and then everything wakes together,
  /// in the order it was built, as if built at once; the scene counts as loaded only then. A Single
  /// load unloads the scenes before it only at that point, so they keep the screen meanwhile, and
  /// scene operations asked for later wait for it. With building in steps off (the default), all
  /// the steps run in one frame, exactly as one builder would.
  static void Register(const std::string& name, StepsBuilder steps);
  /// Whether scenes registered in steps are built a step a frame. The game turns it on where a
  /// frame is drawn for real; tests and runs that draw nothing build at once.
  static void SetBuildInSteps(bool on);
  /// True while a scene is being built in steps.
  static bool IsBuilding();
  /// True while a scene load or unload is waiting to complete or a scene is being built: work
  /// that may wait does, so that it does not land in the frame of a scene change.
  static bool IsChangingScenes();
  static bool IsRegistered(const std::string& name);
  static SceneOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static SceneOperation UnloadSceneAsync(const std::string& name);
  static bool IsLoaded(const std::string& name);
  static bool SetActiveScene(const std::string& name);
  static Scene* GetActiveScene();
  static Scene* GetSceneByName(const std::string& name);
  static std::vector<std::string> LoadedSceneNames();

  // Engine side.
  struct Pending {
    enum class Kind { Load, Unload } kind;
    std::string name;
    LoadSceneMode mode;
    std::uint64_t frame;
    std::shared_ptr<AsyncOperation> op;
  };
  void ProcessPending(std::uint64_t frame);
  Scene* DefaultScene();
  Scene* activeScene() const { return active_; }
  void ResetAll();

 private:
  struct Entry {
    std::string name;
    Builder builder;
    StepsBuilder steps;
  };
  /// A load under way, a step a frame.
  struct Build {
    std::unique_ptr<Scene> scene;
    LoadSceneMode mode = LoadSceneMode::Additive;
    std::vector<Builder> steps;
    std::size_t next = 0;
    std::vector<Ref<GameObject>> built;  // objects waiting to wake, in the order they were built
    std::shared_ptr<AsyncOperation> op;
  };
  Entry* Find(const std::string& name);
  void Load(Pending& p);
  void LoadNow(Entry& entry);
  /// Runs the build's next step; true once the scene is complete and awake.
  bool StepBuild();
  void UnloadNow(const std::string& name);
  std::vector<Entry> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes, in load order
  std::unique_ptr<Scene> default_;              // objects made before any scene is loaded
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
  std::unique_ptr<Build> building_;
  bool buildInSteps_ = false;
};

}  // namespace sw
