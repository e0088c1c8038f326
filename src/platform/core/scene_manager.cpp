#include "platform/core/scene_manager.h"

#include "platform/core/assert.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>

namespace sw {

namespace {
SceneManager& Mgr() { return Engine::Current().scenes(); }
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const { return Engine::Current().world().RootsOf(this); }

void SceneManager::Register(const std::string& name, Builder builder) {
  auto& b = Mgr().builders_;
  auto it = std::find_if(b.begin(), b.end(), [&](auto& e) { return e.name == name; });
  if (it != b.end())
    it->builder = std::move(builder);
  else
    b.push_back({name, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) {
  auto& b = Mgr().builders_;
  return std::any_of(b.begin(), b.end(), [&](auto& e) { return e.name == name; });
}

SceneOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  SW_ASSERT(IsRegistered(name), "LoadSceneAsync: no scene named '{}'", name);
  if (!IsRegistered(name)) {
    // Nothing to wait for: a task awaiting it goes on in the next frame, every scene as it was.
    op->done_ = true;
    return SceneOperation(op);
  }
  Engine& e = Engine::Current();
  e.scenes().pending_.push_back({Pending::Kind::Load, name, mode, e.frameCount, op});
  return SceneOperation(op);
}

SceneOperation SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  SW_ASSERT(IsRegistered(name), "UnloadSceneAsync: no scene named '{}'", name);
  if (!IsRegistered(name)) {
    op->done_ = true;
    return SceneOperation(op);
  }
  Engine& e = Engine::Current();
  e.scenes().pending_.push_back({Pending::Kind::Unload, name, LoadSceneMode::Additive, e.frameCount, op});
  return SceneOperation(op);
}

bool SceneManager::IsLoaded(const std::string& name) { return GetSceneByName(name) != nullptr; }

Scene* SceneManager::GetSceneByName(const std::string& name) {
  for (auto& s : Mgr().scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

bool SceneManager::SetActiveScene(const std::string& name) {
  Scene* s = GetSceneByName(name);
  SW_ASSERT(s, "SetActiveScene: '{}' is not loaded", name);
  if (!s) return false;
  Mgr().active_ = s;
  return true;
}

Scene* SceneManager::GetActiveScene() { return Mgr().active_; }

std::vector<std::string> SceneManager::LoadedSceneNames() {
  std::vector<std::string> out;
  for (auto& s : Mgr().scenes_) out.push_back(s->name_);
  return out;
}

Scene* SceneManager::DefaultScene() {
  if (!default_) {
    default_ = std::make_unique<Scene>();
    default_->loaded_ = true;
  }
  return default_.get();
}

void SceneManager::ProcessPending(std::uint64_t frame) {
  // Operations asked for in this frame complete in a later one, in the order they were asked.
  if (pending_.empty()) return;
  std::vector<Pending> now;
  std::vector<Pending> later;
  for (auto& p : pending_) (p.frame < frame ? now : later).push_back(std::move(p));
  pending_ = std::move(later);
  for (auto& p : now) {
    if (p.kind == Pending::Kind::Load) {
      if (p.mode == LoadSceneMode::Single) {
        for (auto& n : LoadedSceneNames()) UnloadNow(n);
      }
      LoadNow(p.name);
    } else {
      UnloadNow(p.name);
    }
    p.op->done_ = true;
  }
}

void SceneManager::LoadNow(const std::string& name) {
  auto it = std::find_if(builders_.begin(), builders_.end(), [&](auto& e) { return e.name == name; });
  // LoadSceneAsync checked the name; a builder cannot be unregistered since.
  if (it == builders_.end()) return;
  auto scene = std::make_unique<Scene>();
  scene->name_ = name;
  scene->loaded_ = true;
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  Scene* previous = active_;
  // While it is built (and while its objects wake up), new objects belong to the loading scene.
  active_ = raw;
  {
    BuildScope build;
    Builder b = it->builder;
    b();
  }
  // An additive load leaves the active scene as it was (unloads keep it a loaded scene); the first
  // scene loaded becomes the active one.
  active_ = previous ? previous : raw;
}

void SceneManager::UnloadNow(const std::string& name) {
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->name_ == name; });
  if (it == scenes_.end()) {
    // Known, but not loaded by the time the unload comes due (an earlier Single load may have
    // taken it): not necessarily a mistake of the caller, so a line and nothing more.
    Log::Error("UnloadScene: '{}' is not loaded", name);
    return;
  }
  Scene* raw = it->get();
  Engine::Current().world().DestroyAllInScene(raw);
  it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == raw; });
  scenes_.erase(it);
  if (active_ == raw) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void SceneManager::ResetAll() {
  pending_.clear();
  for (auto& n : LoadedSceneNames()) UnloadNow(n);
  active_ = nullptr;
}

}  // namespace sw
