/*
 * Implements the object tree: components attached to game objects, transforms linked as parent and
 * children, and the free functions that build and destroy objects. Edits to a transform only mark
 * cached world matrices as stale, and the matrices are rebuilt when somebody reads them. A
 * transform flagged as a moving frame stops that marking, and what lies below it notices the move
 * by comparing change counts. Changes to enabled, active or parent state end in the World's
 * RefreshLifecycle, and destruction goes through the World too, so these calls need a current
 * Engine.
 */
#include "platform/core/object.h"

#include "platform/core/assert.h"
#include "platform/core/engine.h"

#include <algorithm>

namespace sw {

// ---------------------------------------------------------------------------------------------
// Component

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // A static string, so that a component without an object still has something to return by
  // reference.
  static const std::string empty;
  return gameObject_ ? gameObject_->name() : empty;
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before attachment only the flag is stored; Attach hands the component to the World later.
  if (gameObject_) Engine::Current().world().RefreshLifecycle(gameObject_);
}

TaskHandle Component::StartTask(Task task) { return Engine::Current().tasks().Start(this, std::move(task)); }

void Component::StopTask(TaskHandle& handle) {
  if (handle.id != 0) {
    // Having no engine is tolerated here, unlike in StartTask, and the handle is cleared either
    // way.
    if (Engine* e = Engine::CurrentOrNull()) e->tasks().Stop(handle.id);
  }
  handle.id = 0;
}

void Component::StopAllTasks() {
  if (Engine* e = Engine::CurrentOrNull()) e->tasks().StopAll(this);
}

// ---------------------------------------------------------------------------------------------
// Transform

void Transform::MarkDirty() {
  ++changeCount_;
  ++anyChangeCount_;
  OnTransformChanged();
  // Stopping here makes moving a frame cost the same however many transforms lie below it.
  // localToWorldMatrix makes up for the missing marks.
  if (movingFrame_) {
    // What lies below compares its stamp with this frame's change count when asked.
    dirty_ = true;
    return;
  }
  if (dirty_) {
    // A dirty transform's subtree is dirty already; only the counters need to move on.
    for (Transform* c : children_) c->MarkDirty();
    return;
  }
  dirty_ = true;
  for (Transform* c : children_) c->MarkDirty();
}

Matrix4x4 Transform::LocalMatrix() const {
  // Read from right to left: a point is scaled, then rotated, then moved.
  return glm::translate(Matrix4x4(1), localPosition_) * glm::mat4_cast(localRotation_) *
         glm::scale(Matrix4x4(1), localScale_);
}

void Transform::SetMovingFrame(bool movingFrame) {
  if (movingFrame_ == movingFrame) return;
  movingFrame_ = movingFrame;
  ++anyParentChangeCount_;  // what lies below now belongs to another frame
  for (Transform* c : children_) c->RefreshFrameAbove();
}

// Finds the nearest moving frame above from the parent's own answer, so the walk must reach a
// parent before its children.
void Transform::RefreshFrameAbove() {
  Transform* above = parent_ ? (parent_->movingFrame_ ? parent_ : parent_->frameAbove_) : nullptr;
  if (above != frameAbove_) {
    // The count moves on by one across the change of frame, whatever the two frames' counts.
    const std::uint64_t before = changeCount();
    frameAbove_ = above;
    // The reported count includes the frame's count, so the own part is set to make the sum come
    // out right. With before = 12 and a new frame at 5, the own part is 8 and the sum 13. If the
    // frame's count is the larger, the unsigned subtraction wraps and the sum wraps back.
    changeCount_ = before + 1 - (above ? above->changeCount() : 0);
    dirty_ = true;
  }
  for (Transform* c : children_) c->RefreshFrameAbove();
}

void Transform::NoteFrameEdit() const {
  // Recorded on the frame above, so edits inside a frame can be told apart from the motion of the
  // frame itself.
  if (Transform* frame = MovingFrameAbove()) ++frame->frameEditCount_;
}

Matrix4x4 Transform::MatrixRelativeTo(const Transform* ancestor) const {
  if (this == ancestor) return Matrix4x4(1);
  if (!ancestor) return localToWorldMatrix();
  bool below = false;
  for (const Transform* p = parent_; p && !below; p = p->parent_) below = p == ancestor;
  // Not an ancestor, so the only common ground is world space, at the price of an inverse.
  if (!below) return glm::inverse(ancestor->localToWorldMatrix()) * localToWorldMatrix();
  // The same products, in the same order, as the world matrix would take below the ancestor.
  return parent_ == ancestor ? LocalMatrix() : parent_->MatrixRelativeTo(ancestor) * LocalMatrix();
}

// Rebuilds the cached matrix on demand. The recursion into the parent makes the same stamp check
// there, so a stale chain is refreshed from the top down. The reference points at the cache, whose
// contents change with a later rebuild; copy the matrix to keep an old value.
const Matrix4x4& Transform::localToWorldMatrix() const {
  if (frameAbove_) {
    const std::uint64_t frame = frameAbove_->changeCount();
    if (frame != frameStamp_) {
      frameStamp_ = frame;
      dirty_ = true;
    }
  }
  if (dirty_) {
    Matrix4x4 local = LocalMatrix();
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    dirty_ = false;
  }
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  NoteFrameEdit();
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Normalising keeps rounding errors from building up over repeated rotations.
  localRotation_ = glm::normalize(q);
  NoteFrameEdit();
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  NoteFrameEdit();
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = glm::normalize(q);
  // One marking pass serves both values, where two separate setters would walk the subtree twice.
  NoteFrameEdit();
  MarkDirty();
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

// Multiplies the rotations up the chain instead of extracting them from the matrix, so scale
// cannot distort the result.
Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& world) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

// Multiplies per axis and ignores rotations between the levels. Under a parent scaled (2, 1, 1), a
// child turned 90 degrees about Z still reports (2, 1, 1), although its own x axis is not
// stretched.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::Translate(const Vector3& delta, Space space) {
  // The delta is turned into the object's axes but not scaled, so its length is in world units in
  // both cases.
  if (space == Space::Self)
    SetPosition(position() + TransformDirection(delta));
  else
    SetPosition(position() + delta);
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  Quaternion q = glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
  // Multiplying on the right turns about the object's own axes, on the left about the world's. The
  // axis must not have zero length.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  // Needs an invertible matrix, so no scale of 0 here or above.
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1));
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return glm::mat3(localToWorldMatrix()) * v; }

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // Clamped after the removal, so the upper limit is the end of the list: of 4 siblings, index 4
  // becomes 3. SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Looks at direct children only and returns the first match in sibling order.
Transform* Transform::Find(const std::string& childName) const {
  for (Transform* c : children_)
    if (c->gameObject()->name() == childName) return c;
  return nullptr;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent_) return;
  // Walks up from the new parent; meeting this transform there would close a loop, so the move is
  // refused.
  for (Transform* p = newParent; p; p = p->parent_) {
    SW_ASSERT(p != this, "SetParent: {} cannot become a child of itself or of its own descendant", name());
    if (p == this) return;
  }
  // Must be read before the links change, because all three depend on the old parent.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  NoteFrameEdit();  // the frame it leaves
  ++anyParentChangeCount_;

  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
  }
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  RefreshFrameAbove();

  if (keepWorld) {
    // Local values are solved against the new parent: a world scale of 6 under a parent scale of 2
    // becomes 3. An axis where the parent's scale is 0 gets 0 instead of a division by zero.
    if (parent_) {
      localPosition_ = parent_->InverseTransformPoint(worldPos);
      localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * worldRot);
      Vector3 ps = parent_->lossyScale();
      localScale_ = Vector3(ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                            ps.z != 0 ? worldScale.z / ps.z : 0);
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  dirty_ = false;  // force the propagation below to reach every descendant
  MarkDirty();
  NoteFrameEdit();  // the frame it joins

  GameObject* go = gameObject();
  // The whole subtree follows the new parent into its scene. Without a new parent the object stays
  // in the scene it had.
  if (parent_ && parent_->gameObject()->scene_ != go->scene_) {
    Scene* scene = parent_->gameObject()->scene_;
    std::vector<Transform*> stack{this};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject()->scene_ = scene;
      for (Transform* c : t->children_) stack.push_back(c);
    }
  }
  // The new ancestors may be active where the old ones were not, or the reverse.
  Engine::Current().world().RefreshLifecycle(go);
}

// ---------------------------------------------------------------------------------------------
// GameObject

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CreateWithTransform(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> t) {
  Engine& eng = Engine::Current();
  auto obj = std::unique_ptr<GameObject>(new GameObject());
  obj->name_ = std::move(name);
  Transform* tr = t.get();
  tr->gameObject_ = obj.get();
  // Keeps the transform out of the per-frame Update and LateUpdate work.
  tr->ticksUpdate_ = false;
  tr->ticksLateUpdate_ = false;
  obj->transform_ = tr;
  obj->components_.push_back(std::move(t));
  obj->scene_ = parent ? parent->gameObject()->scene_ : eng.scenes().activeScene();
  if (!obj->scene_) obj->scene_ = eng.scenes().DefaultScene();
  if (parent) {
    // Copied once, at creation; SetParent does not change the layer later.
    obj->layer_ = parent->gameObject()->layer_;
    tr->parent_ = parent;
    tr->frameAbove_ = parent->movingFrame_ ? parent : parent->frameAbove_;
    parent->children_.push_back(tr);
  }
  // The links, scene and layer are complete before the World sees the object, since the refresh
  // may depend on them.
  GameObject* raw = eng.world().Adopt(std::move(obj));
  eng.world().RefreshLifecycle(raw);
  return raw;
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o;) {
    // One inactive or destroy-queued object anywhere up the chain makes everything below it
    // inactive.
    if (!o->activeSelf_ || o->destroyQueued_) return false;
    Transform* p = o->transform_->parent();
    o = p ? p->gameObject() : nullptr;
  }
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Engine::Current().world().RefreshLifecycle(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The back pointer and ownership are in place before OnAttached runs, so the hook can already
  // use its object.
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  raw->OnAttached();
  Engine::Current().world().OnAttached(raw);
}

// ---------------------------------------------------------------------------------------------
// Templates and destruction

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
  SW_ASSERT(prefab.build, "Instantiate: template '{}' has no builder", prefab.name);
  if (!prefab.build) return nullptr;
  // Held until the return, so the builder finishes the whole tree before the scope can close.
  BuildScope scope;
  GameObject* root = GameObject::Create(prefab.name, parent);
  prefab.build(*root);
  return root;
}

void Destroy(GameObject* obj, float delay) {
  if (!obj) return;
  Engine& e = Engine::Current();
  // The due time is on the engine clock: at time 12.5 a delay of 2 gives 14.5. Negative delays
  // count as 0.
  e.world().QueueDestroy(obj, e.time + std::max(0.0f, delay));
}

void Destroy(Component* component) {
  if (!component) return;
  Engine::Current().world().QueueDestroy(component);
}

void DestroyImmediate(GameObject* obj) {
  if (obj) Engine::Current().world().DestroyNow(obj);
}

BuildScope::BuildScope() { ++Engine::Current().world().buildDepth; }
BuildScope::~BuildScope() {
  World& w = Engine::Current().world();
  // Builders may instantiate other templates, so only the outermost scope ends the build.
  if (--w.buildDepth == 0) w.EndBuild();
}

}  // namespace sw
