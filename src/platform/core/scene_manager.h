#pragma once
// Scenes are named builders. Loads and unloads are asynchronous: they complete at the task stage of
// a later frame, and a frame task can co_await them.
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

  /// Scenes must be registered before they are loaded; registering again replaces the builder.
  static void Register(const std::string& name, Builder builder);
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
  void LoadNow(const std::string& name);
  void UnloadNow(const std::string& name);
  struct Entry {
    std::string name;
    Builder builder;
  };
  std::vector<Entry> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes, in load order
  std::unique_ptr<Scene> default_;              // objects made before any scene is loaded
  Scene* active_ = nullptr;
  std::vector<Pending> pending_;
};

}  // namespace sw
