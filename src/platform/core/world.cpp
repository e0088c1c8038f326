/*
 * Owns the game objects and drives their components through waking, enabling, starting, updating,
 * disabling and destruction. RefreshLifecycle compares the state a component should have with the
 * one it last reached and calls the hooks in between. Enabled components that tick hold slots in
 * the update lists, which the frame stages walk by index. Hooks may change the world under a walk,
 * so walks use snapshots of refs or slots that stay put, and DestroyNow queues an object instead
 * of freeing it while a walk is in progress.
 */
#include "platform/core/assert.h"
#include "platform/core/engine.h"

#include <algorithm>
#include <unordered_set>

namespace sw {

namespace {
// Marks a walk of the world's objects for its whole extent, however it ends.
class WalkScope {
 public:
  // A count rather than a flag, because walks nest: a hook called in one walk may start another,
  // and the outer one must still be marked when the inner one ends.
  explicit WalkScope(int& depth) : depth_(depth) { ++depth_; }
  ~WalkScope() { --depth_; }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

 private:
  int& depth_;
};
}  // namespace

// objects_ owns the object, while order_ keeps raw pointers in order of adoption. FreeObject must
// take an object out of both.
GameObject* World::Adopt(std::unique_ptr<GameObject> obj) {
  GameObject* raw = obj.get();
  objects_.emplace(raw, std::move(obj));
  order_.push_back(raw);
  return raw;
}

std::vector<GameObject*> World::RootsOf(const Scene* scene) const {
  std::vector<GameObject*> out;
  for (GameObject* o : order_)
    if (o->scene_ == scene && !o->transform_->parent()) out.push_back(o);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void World::OnAttached(Component* c) { RefreshLifecycle(c->gameObject_); }

// Brings an object and everything below it in line with its active state, parents before children.
// Running it again on an unchanged tree calls no hooks, since each one is guarded by awoken_ or
// lifecycleEnabled_.
void World::RefreshLifecycle(GameObject* go) {
  if (!go) return;
  // During a build no hook runs; the object is only noted, and EndBuild walks it once the tree is
  // complete.
  if (buildDepth > 0) {
    builtRoots.push_back(go->ref());
    return;
  }
  WalkScope walk(walking_);
  // Snapshots: hooks may add components or children, or switch objects on and off, while we walk.
  std::vector<Ref<Component>> comps;
  comps.reserve(go->components_.size());
  for (auto& c : go->components_) comps.push_back(c->ref());
  Ref<GameObject> self = go->ref();
  for (auto& r : comps) {
    Component* c = r.Get();
    // Once self is null, go dangles, so self is tested before go is used.
    if (!c || !self) continue;
    if (c == go->transform_) continue;
    bool active = go->activeInHierarchy();
    if (active && !c->awoken_) {
      // Set before the call, so a refresh set off from inside Awake does not wake the component
      // twice.
      c->awoken_ = true;
      c->Awake();
      // Awake may have freed the component or its object, or switched the object off, so all three
      // are read again.
      if (!r || !self) continue;
      active = go->activeInHierarchy();
    }
    bool want = active && c->enabled_;
    if (want && !c->lifecycleEnabled_)
      EnableComponent(c);
    else if (!want && c->lifecycleEnabled_)
      DisableComponent(c);
  }
  if (!self) return;
  std::vector<Ref<GameObject>> kids;
  kids.reserve(go->transform_->children_.size());
  for (Transform* t : go->transform_->children_) kids.push_back(t->gameObject()->ref());
  for (auto& k : kids)
    if (GameObject* child = k.Get()) RefreshLifecycle(child);
}

// Expects buildDepth to be back at 0; above that, RefreshLifecycle would put the objects straight
// back into builtRoots. The outer loop picks up what hooks build in the meantime.
void World::EndBuild() {
  // Walk each affected tree once, from its topmost ancestor, so parents come before children.
  while (!builtRoots.empty()) {
    auto batch = std::move(builtRoots);
    builtRoots.clear();
    std::vector<GameObject*> tops;
    std::unordered_set<GameObject*> seen;
    for (auto& r : batch) {
      GameObject* o = r.Get();
      if (!o) continue;
      GameObject* top = o->transform_->root()->gameObject();
      // Two objects built under the same root give the same top, which is then walked once.
      if (seen.insert(top).second) tops.push_back(top);
    }
    for (GameObject* top : tops) {
      // A hook of an earlier tree may have destroyed this one.
      if (objects_.count(top)) RefreshLifecycle(top);
    }
  }
}

// The flag, the slots and the start queue entry are in place before OnEnable runs, so a hook that
// disables the component again finds a complete state to undo.
void World::EnableComponent(Component* c) {
  c->lifecycleEnabled_ = true;
  if (c->ticksUpdate_ && c->updateSlot_ == SIZE_MAX) {
    c->updateSlot_ = updateList_.size();
    updateList_.push_back(c);
  }
  if (c->ticksLateUpdate_ && c->lateUpdateSlot_ == SIZE_MAX) {
    c->lateUpdateSlot_ = lateUpdateList_.size();
    lateUpdateList_.push_back(c);
  }
  if (!c->started_) startQueue_.push_back(c);
  c->OnEnable();
}

void World::DisableComponent(Component* c) {
  c->lifecycleEnabled_ = false;
  if (c->updateSlot_ != SIZE_MAX) {
    // The slot is emptied, not erased: the other components' slot numbers and any loop running
    // over the list stay right. CompactLists closes the holes later.
    updateList_[c->updateSlot_] = nullptr;
    c->updateSlot_ = SIZE_MAX;
    ++updateHoles_;
  }
  if (c->lateUpdateSlot_ != SIZE_MAX) {
    lateUpdateList_[c->lateUpdateSlot_] = nullptr;
    c->lateUpdateSlot_ = SIZE_MAX;
    ++lateHoles_;
  }
  c->OnDisable();
  c->whileEnabled_.clear();
  // Comes after OnDisable, so tasks that hook leaves behind are stopped too.
  Engine::Current().tasks().StopAll(c);
}

// ---------------------------------------------------------------------------------------------
// Frame stages

void World::RunStartAndUpdate() {
  WalkScope walk(walking_);
  // Start runs before a component's first Update; components enabled by a Start get theirs too.
  for (int guard = 0; !startQueue_.empty() && guard < 64; ++guard) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    std::vector<Ref<Component>> refs;
    refs.reserve(queue.size());
    for (Component* c : queue) refs.push_back(c->ref());
    for (auto& r : refs) {
      Component* c = r.Get();
      // A component switched off and on before its Start is queued twice; started_ drops the
      // second entry. One that is disabled now is skipped and queued again by EnableComponent.
      if (!c || c->started_ || !c->lifecycleEnabled_) continue;
      c->started_ = true;
      c->Start();
    }
  }
  // The size is read once, so components enabled during this loop are appended past n and get
  // their first Update next frame. Indexing also survives the list reallocating as it grows.
  for (std::size_t i = 0, n = updateList_.size(); i < n; ++i) {
    Component* c = updateList_[i];
    if (!c || !c->started_) continue;
    c->Update();
    // The slot is compared before c is read: if Update disabled the component, the slot is already
    // null and c may be gone.
    if (updateList_[i] == c && !c->ticksUpdate_) {
      updateList_[i] = nullptr;
      c->updateSlot_ = SIZE_MAX;
      ++updateHoles_;
    }
  }
}

void World::RunLateUpdate() {
  WalkScope walk(walking_);
  for (std::size_t i = 0, n = lateUpdateList_.size(); i < n; ++i) {
    Component* c = lateUpdateList_[i];
    if (!c || !c->started_) continue;
    c->LateUpdate();
    if (lateUpdateList_[i] == c && !c->ticksLateUpdate_) {
      lateUpdateList_[i] = nullptr;
      c->lateUpdateSlot_ = SIZE_MAX;
      ++lateHoles_;
    }
  }
  // Slots may move only here, after both loops of the frame are done with their indices.
  CompactLists();
}

void World::CompactLists() {
  auto compact = [](std::vector<Component*>& list, std::size_t& holes, bool late) {
    // Compacts once there are 64 holes or a quarter of the list is empty: with 100 entries, 24
    // holes are left alone (96 < 100) and 25 are closed.
    if (holes < 64 && holes * 4 < list.size()) return;
    std::size_t w = 0;
    for (Component* c : list) {
      if (!c) continue;
      (late ? c->lateUpdateSlot_ : c->updateSlot_) = w;
      list[w++] = c;
    }
    list.resize(w);
    holes = 0;
  };
  compact(updateList_, updateHoles_, false);
  compact(lateUpdateList_, lateHoles_, true);
}

void World::ForEachEnabled(const std::function<void(Component&)>& call) {
  // Over a snapshot: a handler may switch objects on and off or queue their destruction.
  WalkScope walk(walking_);
  std::vector<Ref<Component>> all;
  for (GameObject* o : order_)
    for (auto& c : o->components_)
      if (c->lifecycleEnabled_) all.push_back(c->ref());
  // An earlier call may have freed or disabled a component in the snapshot, so both are checked
  // again.
  for (auto& r : all)
    if (Component* c = r.Get(); c && c->lifecycleEnabled_) call(*c);
}

void World::BroadcastFocus(bool focus) {
  ForEachEnabled([focus](Component& c) { c.OnApplicationFocus(focus); });
}

void World::BroadcastPause(bool paused) {
  ForEachEnabled([paused](Component& c) { c.OnApplicationPause(paused); });
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::QueueDestroy(GameObject* obj, double atTime) { pendingDestroy_.push_back({obj->ref(), atTime}); }

void World::QueueDestroy(Component* c) {
  SW_ASSERT(c != c->gameObject_->transform_, "Destroy: the transform of '{}' goes only with its object", c->name());
  if (c == c->gameObject_->transform_) return;
  pendingComponentDestroy_.push_back(c->ref());
}

void World::RunDeferredDestruction(double now) {
  if (!pendingComponentDestroy_.empty()) {
    // Moved out first, because OnDestroy may queue more components; those wait for the next call.
    auto list = std::move(pendingComponentDestroy_);
    pendingComponentDestroy_.clear();
    for (auto& r : list)
      if (Component* c = r.Get()) FreeComponent(c);
  }
  if (pendingDestroy_.empty()) return;
  std::vector<Ref<GameObject>> due;
  std::vector<PendingDestroy> later;
  for (auto& p : pendingDestroy_) {
    if (!p.obj) continue;
    // The small tolerance lets a time that falls short by rounding alone count as reached.
    if (p.at <= now + 1e-9)
      due.push_back(p.obj);
    else
      later.push_back(p);
  }
  // Stored before anything is destroyed, so objects queued by the hooks below join the list
  // instead of being overwritten.
  pendingDestroy_ = std::move(later);
  for (auto& r : due)
    if (GameObject* o = r.Get()) DestroyNow(o);
}

// Children are copied because hooks may reparent them. Components that never woke get no
// OnDestroy, and destroyQueued_ keeps the others to a single call.
void World::CallOnDestroyRecursive(GameObject* obj) {
  for (Transform* c : std::vector<Transform*>(obj->transform_->children_)) CallOnDestroyRecursive(c->gameObject());
  for (auto& c : obj->components_) {
    Engine::Current().tasks().StopAll(c.get());
    if (c->awoken_ && !c->destroyQueued_) {
      c->destroyQueued_ = true;
      c->OnDestroy();
    }
    c->whileEnabled_.clear();
    c->untilDestroyed_.clear();
  }
}

void World::DestroyNow(GameObject* obj) {
  // The lookup in objects_ comes before obj is read, so a pointer to an object already freed is
  // only compared as a key.
  if (!obj || !objects_.count(obj) || obj->destroyQueued_) return;
  // The frame's walks hold raw lists of components: freeing under them pulls the floor away.
  SW_ASSERT(!IsWalking(), "DestroyImmediate: '{}' while the world walks its objects; use Destroy", obj->name());
  if (IsWalking()) {
    QueueDestroy(obj, Engine::Current().time);
    return;
  }
  // The hooks below walk this object's components and children as they are.
  WalkScope walk(walking_);
  Ref<GameObject> self = obj->ref();
  // Leaving the hierarchy: OnDisable everywhere below (parents first), then OnDestroy (children first).
  obj->destroyQueued_ = true;
  {
    // With a build in progress RefreshLifecycle would merely note the object, and it would be
    // freed without its OnDisable calls.
    int saved = buildDepth;
    buildDepth = 0;
    RefreshLifecycle(obj);
    buildDepth = saved;
  }
  if (!self) return;
  CallOnDestroyRecursive(obj);
  if (!self) return;
  if (Transform* p = obj->transform_->parent_) {
    auto& sib = p->children_;
    sib.erase(std::find(sib.begin(), sib.end(), obj->transform_));
    obj->transform_->parent_ = nullptr;
  }
  FreeObject(obj);
}

// Frees the children first, cutting each one's parent link, then removes the raw pointers the
// lists hold before the memory goes.
void World::FreeObject(GameObject* obj) {
  for (Transform* c : std::vector<Transform*>(obj->transform_->children_)) {
    c->parent_ = nullptr;
    FreeObject(c->gameObject());
  }
  obj->transform_->children_.clear();
  for (auto& c : obj->components_) {
    // Catches a component that is still enabled at this point, so its OnDisable runs and its tasks
    // stop.
    if (c->lifecycleEnabled_) DisableComponent(c.get());
    if (c->updateSlot_ != SIZE_MAX) updateList_[c->updateSlot_] = nullptr;
    if (c->lateUpdateSlot_ != SIZE_MAX) lateUpdateList_[c->lateUpdateSlot_] = nullptr;
  }
  startQueue_.erase(
      std::remove_if(startQueue_.begin(), startQueue_.end(), [obj](Component* c) { return c->gameObject_ == obj; }),
      startQueue_.end());
  order_.erase(std::find(order_.begin(), order_.end(), obj));
  auto it = objects_.find(obj);
  // Components go in reverse order of attachment, the transform last.
  while (obj->components_.size() > 1) obj->components_.pop_back();
  objects_.erase(it);
}

void World::FreeComponent(Component* c) {
  GameObject* go = c->gameObject_;
  if (c->lifecycleEnabled_) DisableComponent(c);
  Engine::Current().tasks().StopAll(c);
  if (c->awoken_ && !c->destroyQueued_) {
    c->destroyQueued_ = true;
    c->OnDestroy();
  }
  // The start queue holds raw pointers, so c must leave it before the erase below frees it.
  startQueue_.erase(std::remove(startQueue_.begin(), startQueue_.end(), c), startQueue_.end());
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void World::DestroyAllInScene(Scene* scene) {
  // RootsOf returns a copy, so the loop is unaffected as order_ shrinks, and DestroyNow ignores
  // roots an earlier hook has already destroyed.
  for (GameObject* root : RootsOf(scene)) DestroyNow(root);
}

void World::DestroyEverything() {
  // Starts again from the front each time, since hooks may create or destroy objects. Needs to run
  // outside any walk, as order_ shrinks only when DestroyNow frees at once.
  while (!order_.empty()) {
    GameObject* root = order_.front()->transform_->root()->gameObject();
    DestroyNow(root);
  }
  pendingDestroy_.clear();
  pendingComponentDestroy_.clear();
}

}  // namespace sw
