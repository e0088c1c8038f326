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
  SceneManager& m = Mgr();
  if (Entry* e = m.Find(name))
    *e = {name, std::move(builder), {}};
  else
    m.builders_.push_back({name, std::move(builder), {}});
}

void SceneManager::Register(const std::string& name, StepsBuilder steps) {
  SceneManager& m = Mgr();
  if (Entry* e = m.Find(name))
    *e = {name, {}, std::move(steps)};
  else
    m.builders_.push_back({name, {}, std::move(steps)});
}

void SceneManager::SetBuildInSteps(bool on) { Mgr().buildInSteps_ = on; }

bool SceneManager::IsBuilding() { return Mgr().building_ != nullptr; }

bool SceneManager::IsChangingScenes() { return IsBuilding() || !Mgr().pending_.empty(); }

SceneManager::Entry* SceneManager::Find(const std::string& name) {
  auto it = std::find_if(builders_.begin(), builders_.end(), [&](auto& e) { return e.name == name; });
  return it == builders_.end() ? nullptr : &*it;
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
  // Operations asked for in this frame complete in a later one, in the order they were asked; a
  // scene being built in steps holds back those asked after it.
  if (building_ && !StepBuild()) return;
  while (!building_ && !pending_.empty() && pending_.front().frame < frame) {
    Pending p = std::move(pending_.front());
    pending_.erase(pending_.begin());
    if (p.kind == Pending::Kind::Load) {
      Load(p);
    } else {
      UnloadNow(p.name);
      p.op->done_ = true;
    }
  }
}

void SceneManager::Load(Pending& p) {
  Entry* entry = Find(p.name);
  // LoadSceneAsync checked the name; a builder cannot be unregistered since.
  if (!entry) {
    p.op->done_ = true;
    return;
  }
  if (entry->steps && buildInSteps_) {
    building_ = std::make_unique<Build>();
    building_->scene = std::make_unique<Scene>();
    building_->scene->name_ = p.name;
    building_->scene->loaded_ = true;
    building_->mode = p.mode;
    building_->steps = entry->steps();
    building_->op = p.op;
    StepBuild();
    return;
  }
  if (p.mode == LoadSceneMode::Single) {
    for (auto& n : LoadedSceneNames()) UnloadNow(n);
  }
  LoadNow(*entry);
  p.op->done_ = true;
}

void SceneManager::LoadNow(Entry& entry) {
  auto scene = std::make_unique<Scene>();
  scene->name_ = entry.name;
  scene->loaded_ = true;
  Scene* raw = scene.get();
  scenes_.push_back(std::move(scene));
  Scene* previous = active_;
  // While it is built (and while its objects wake up), new objects belong to the loading scene.
  active_ = raw;
  {
    BuildScope build;
    if (entry.builder) {
      Builder b = entry.builder;
      b();
    } else {
      for (Builder& step : entry.steps()) step();
    }
  }
  // An additive load leaves the active scene as it was (unloads keep it a loaded scene); the first
  // scene loaded becomes the active one.
  active_ = previous ? previous : raw;
}

bool SceneManager::StepBuild() {
  World& world = Engine::Current().world();
  Build& b = *building_;
  Scene* raw = b.scene.get();
  Scene* previous = active_;
  active_ = raw;
  {
    // The objects of earlier steps go back on the world's list of objects to wake, and this
    // step's join them there; they are taken off again before the scope closes, so none wakes.
    BuildScope build;
    std::swap(world.builtRoots, b.built);
    if (b.next < b.steps.size()) {
      Builder step = std::move(b.steps[b.next++]);
      step();
    }
    std::swap(world.builtRoots, b.built);
  }
  active_ = previous;
  if (b.next < b.steps.size()) return false;
  // Complete: the scenes it replaces go first, then it joins the loaded scenes and wakes.
  std::unique_ptr<Build> done = std::move(building_);
  if (done->mode == LoadSceneMode::Single) {
    for (auto& n : LoadedSceneNames()) UnloadNow(n);
  }
  scenes_.push_back(std::move(done->scene));
  const bool keepPrevious =
      previous && std::any_of(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == previous; });
  active_ = raw;
  {
    BuildScope wake;
    std::swap(world.builtRoots, done->built);
  }
  active_ = keepPrevious ? previous : raw;
  done->op->done_ = true;
  return true;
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
  if (building_) {
    std::unique_ptr<Build> b = std::move(building_);
    Engine::Current().world().DestroyAllInScene(b->scene.get());
  }
  for (auto& n : LoadedSceneNames()) UnloadNow(n);
  active_ = nullptr;
}

}  // namespace sw
