#pragma once
// The object model: game objects with a transform, components with a lifecycle, and children.
//
// Lifecycle (written down once, tested in tests/platform/lifecycle_test.cpp):
//   Awake      once, when the component is first active in the hierarchy
//   OnEnable   every time it becomes active and enabled (parents before children)
//   Start      once, before its first Update (at the next Start/Update stage of a frame)
//   Update / LateUpdate   every frame while active and enabled; only for components that override them
//   OnDisable  every time it stops being active and enabled (parents before children)
//   OnDestroy  once, when freed, if it was ever awake (children before parents)
// Objects built inside a BuildScope (templates, scene builders) get their lifecycle only when the
// outermost scope closes, so builders can set authored fields before Awake runs.
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace sw {

class GameObject;
class Transform;
class Scene;
class World;
struct TaskHandle;
class Task;

enum class Space { Self, World };

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return lifecycleEnabled_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Runs the task synchronously up to its first suspension. Tasks end when this component stops
  /// being active and enabled. Only for an active and enabled component (asserted).
  TaskHandle StartTask(Task task);
  void StopTask(TaskHandle& handle);
  void StopAllTasks();

  /// Subscribes until this component stops being active and enabled: the pairing for a
  /// subscription made in OnEnable.
  template <class... A, class F>
  void ListenWhileEnabled(Event<A...>& event, F&& handler) {
    whileEnabled_.push_back(event.Subscribe(std::forward<F>(handler)));
  }
  /// Subscribes until this component is destroyed: for components that hide themselves and must
  /// still hear the event that shows them again.
  template <class... A, class F>
  void ListenUntilDestroyed(Event<A...>& event, F&& handler) {
    untilDestroyed_.push_back(event.Subscribe(std::forward<F>(handler)));
  }

  template <class T>
  Ref<T> SelfRef(T* self) const {
    return Ref<T>(self, life_);
  }
  Ref<Component> ref() const { return Ref<Component>(const_cast<Component*>(this), life_); }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Ticking is opt-in: the base versions take the component off the frame lists the first time
  // they run, so a component that does not override them costs nothing per frame.
  virtual void Update() { ticksUpdate_ = false; }
  virtual void LateUpdate() { ticksLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool hasFocus) {}
  virtual void OnApplicationPause(bool paused) {}
  /// Runs once the component is fully built and attached, before any lifecycle hook.
  virtual void OnAttached() {}

 private:
  friend class GameObject;
  friend class World;
  GameObject* gameObject_ = nullptr;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool lifecycleEnabled_ = false;
  bool destroyQueued_ = false;
  bool ticksUpdate_ = true;
  bool ticksLateUpdate_ = true;
  std::size_t updateSlot_ = SIZE_MAX;
  std::size_t lateUpdateSlot_ = SIZE_MAX;
  std::vector<EventSubscription> whileEnabled_;
  std::vector<EventSubscription> untilDestroyed_;
};

class Transform : public Component {
 public:
  Transform* parent() const { return parent_; }
  /// keepWorld: keep the world pose (the default, as most re-parenting wants), else keep the local pose.
  void SetParent(Transform* newParent, bool keepWorld = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<std::size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  /// Direct child by object name, or null.
  Transform* Find(const std::string& childName) const;
  Transform* root();

  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(EulerDegrees(degrees)); }

  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(EulerDegrees(degrees)); }
  /// World scale as the product of local scales (ignores shear from rotated non-uniform parents).
  Vector3 lossyScale() const;

  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);
  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const;
  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const;
  Vector3 InverseTransformDirection(const Vector3& d) const;
  Vector3 TransformVector(const Vector3& v) const;
  Vector3 right() const { return TransformDirection({1, 0, 0}); }
  Vector3 up() const { return TransformDirection({0, 1, 0}); }
  Vector3 forward() const { return TransformDirection({0, 0, 1}); }

  /// Increases whenever this transform's world matrix may have changed; colliders and renderers
  /// compare it to skip work.
  std::uint64_t changeCount() const { return frameAbove_ ? changeCount_ + frameAbove_->changeCount() : changeCount_; }
  /// Increases whenever any transform's world matrix may have changed: a query that finds it
  /// unchanged since it last synced knows that no collider moved.
  static std::uint64_t AnyChangeCount() { return anyChangeCount_; }

  /// A moving frame: what lies below it may be kept in its space (colliders are), so that moving
  /// or turning it costs one matrix rather than one per descendant. Its moves do not walk what
  /// lies below it: a descendant's world matrix and change count catch up when asked, and
  /// OnTransformChanged is not called below it for them (no RectTransform belongs below one).
  void SetMovingFrame(bool movingFrame);
  bool isMovingFrame() const { return movingFrame_; }
  /// The nearest moving frame above this transform, or null.
  Transform* MovingFrameAbove() const { return frameAbove_; }
  /// On a moving frame: increases whenever something below it may have moved relative to it (a
  /// local pose set below it, or a transform re-parented into or out of it; the frame's own
  /// moves do not count).
  std::uint64_t frameEditCount() const { return frameEditCount_; }
  /// Increases with every re-parenting anywhere.
  static std::uint64_t AnyParentChangeCount() { return anyParentChangeCount_; }
  /// This transform's matrix in the space of ancestor (its world matrix for null), composed from
  /// the local poses in between so that it does not depend on where the ancestor stands; for a
  /// transform not below ancestor, the ancestor's inverse world matrix times this world matrix.
  Matrix4x4 MatrixRelativeTo(const Transform* ancestor) const;

 protected:
  /// Called after this transform or an ancestor moved; RectTransform and friends hook in here.
  virtual void OnTransformChanged() {}
  void MarkDirty();

 private:
  Matrix4x4 LocalMatrix() const;
  void NoteFrameEdit() const;
  /// Finds the frame above again for this transform and everything below it.
  void RefreshFrameAbove();
  friend class GameObject;
  friend class World;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1};
  mutable Matrix4x4 world_{1};
  mutable bool dirty_ = true;
  std::uint64_t changeCount_ = 1;
  bool movingFrame_ = false;
  mutable std::uint64_t frameEditCount_ = 0;
  Transform* frameAbove_ = nullptr;
  // The frame's change count when world_ was last made.
  mutable std::uint64_t frameStamp_ = 0;
  static inline std::uint64_t anyChangeCount_ = 0;
  static inline std::uint64_t anyParentChangeCount_ = 0;
};

class GameObject {
 public:
  /// A new object in the active scene (or under parent, in the parent's scene).
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  /// The same with a transform of a derived type (the UI layer's RectTransform).
  template <class TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr) {
    return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>());
  }

  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  int layer() const { return layer_; }
  void SetLayer(int l) {
    if (layer_ == l) return;
    layer_ = l;
    ++anyLayerChangeCount_;
  }
  /// Increases whenever any object changes layer (colliders sync their layer with their pose).
  static std::uint64_t AnyLayerChangeCount() { return anyLayerChangeCount_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
  }
  /// Depth first in child order, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Ref<GameObject> ref() const { return Ref<GameObject>(const_cast<GameObject*>(this), life_); }
  bool isDestroyQueued() const { return destroyQueued_; }

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  GameObject() = default;
  static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t);
  void Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  std::string name_;
  bool activeSelf_ = true;
  bool building_ = false;
  bool destroyQueued_ = false;
  int layer_ = 0;
  static inline std::uint64_t anyLayerChangeCount_ = 0;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children())
    if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}
template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->transform_->parent() ? o->transform_->parent()->gameObject() : nullptr)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
  return gameObject_->GetComponentInChildren<T>(inc);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
  return gameObject_->GetComponentsInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

/// A named template: Instantiate runs the builder on a fresh root object.
struct Prefab {
  std::string name;
  std::function<void(GameObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

/// Builds a copy of the template under parent (or at the root of the active scene). Its
/// components get Awake/OnEnable after the builder has returned.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
template <class T>
T* Instantiate(const Prefab& prefab, Transform* parent = nullptr) {
  GameObject* go = Instantiate(prefab, parent);
  return go ? go->GetComponent<T>() : nullptr;
}

/// Queues destruction for the end of the frame (or delay seconds of game time later).
void Destroy(GameObject* obj, float delay = 0.0f);
void Destroy(Component* component);
/// Frees now. Only for code outside the frame's walks (tests, scene unloads).
void DestroyImmediate(GameObject* obj);

/// Defers the lifecycle of everything created inside it until the outermost scope closes.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

}  // namespace sw
