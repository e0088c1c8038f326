/*
 * Assembles a coil from its parts: the sibling components, the exchangeable spool body, and the
 * look of its rings. Initialize starts the components and then puts on the body the store has
 * selected. For a target coil, the SetTarget methods and SetDecorations copy a record onto the
 * rings and the root, and FinishImmedeately poses it without animation. Finish is the animated
 * counterpart, and both end by having the progress component hide unused rings.
 */
#include "coil/coil.h"

#include "coil/deform_element.h"
#include "coil/icoil_component.h"
#include "coil/icoil_progress.h"
#include "coil/idecoration.h"
#include "coil/materials_controller.h"
#include "coil/spool_object.h"
#include "model/spool_target_info.h"
#include "model/store/store_controller.h"
#include "platform/anim/animator.h"
#include "platform/components/collider.h"
#include "platform/core/log.h"

#include <algorithm>

namespace sw {

// The components come first, so they are already initialized when the spool is built and the
// animator is rebound.
void Coil::Initialize() {
  for (ICoilComponent* c : GetComponents<ICoilComponent>()) c->Initialize();
  CreateSpool();
}

// Only the components are shut down; the spool body stays until the next CreateSpool replaces it.
void Coil::Deinitialize() {
  for (ICoilComponent* c : GetComponents<ICoilComponent>()) c->Deinitialize();
}

namespace {

Prefab SelectedSpoolBody() {
  StoreController* store = StoreController::Instance();
  if (!store) return {};
  if (ShopItemSpoolSettings* spool = store->SelectedSpool()) return spool->SpoolObject();
  // A record from another catalogue may name a body that no longer exists: a coil without its
  // spool would look broken, so it takes the catalogue's first one.
  for (const auto& item : store->GetItemsByCategory(ShopCategory::Spool))
    if (auto* spool = dynamic_cast<ShopItemSpoolSettings*>(item.get())) return spool->SpoolObject();
  // An empty prefab tells CreateSpool to leave the coil without a body.
  return {};
}

}  // namespace

// Can be called again to change the body. The old one goes before the new one is looked up, so
// when no body or no spool root is found the coil ends up with none.
void Coil::CreateSpool() {
  if (SpoolObject* old = _spoolObject.Get()) {
    // Renamed at once so the animator never binds the body that is on its way out.
    old->gameObject()->SetName("Spool (old)");
    old->gameObject()->SetActive(false);
    Destroy(old->gameObject());
    _spoolObject.Reset();
  }
  Prefab body = SelectedSpoolBody();
  Transform* parent = _spoolRoot.Get();
  if (!body || !parent) return;
  GameObject* go = Instantiate(body, parent);
  go->transform()->SetLocalPosition({0, 0, 0});
  go->SetName("Spool");
  if (SpoolObject* so = go->GetComponent<SpoolObject>()) _spoolObject = so->SelfRef(so);
  // Must come after the new body is named "Spool" and is in the hierarchy, since the animator
  // finds what it moves by name.
  if (Animator* a = _animator.Get()) a->Rebind();
}

void Coil::UpdateMeshes() {
  for (DeformElement* e : AllElements()) e->UpdateMesh();
}

// Searches from the root, unlike ActiveElements, which searches from the coil itself. Without a
// root the list is empty and the callers do nothing.
std::vector<DeformElement*> Coil::AllElements() const {
  Transform* root = _root.Get();
  return root ? root->gameObject()->GetComponentsInChildren<DeformElement>(true) : std::vector<DeformElement*>{};
}

std::vector<DeformElement*> Coil::ActiveElements() const { return GetComponentsInChildren<DeformElement>(false); }

void Coil::RemoveUnused() {
  if (ICoilProgress* progress = GetComponent<ICoilProgress>()) progress->RemoveUnused();
}

namespace {
// Lists shorter than the rings are an authoring error: say so and apply what there is.
std::size_t CountFor(std::size_t rings, std::size_t entries, const SpoolTargetInfo& info, const char* what) {
  // With 40 rings and 38 entries this logs an error and returns 38, so the last two rings keep
  // what they had. Surplus entries are ignored in the same way.
  if (entries != rings) Log::Error("Target {}: {} {} for {} rings", info._id, entries, what, rings);
  return std::min(rings, entries);
}
}  // namespace

void Coil::SetTargetForm(const SpoolTargetInfo& targetInfo) {
  std::vector<DeformElement*> rings = AllElements();
  const std::size_t n = CountFor(rings.size(), targetInfo._targetHeights.size(), targetInfo, "heights");
  // The target is shown in the thread the player has on, in its plain wound look.
  MaterialsController* materials = MaterialsController::Instance();
  // Without a materials controller or a current thread the rings keep their material and only the
  // heights are applied.
  const ThreadMaterialInfo* thread = materials ? materials->CurrentThreadMaterialInfo() : nullptr;
  for (std::size_t i = 0; i < n; ++i) {
    if (thread) rings[i]->SetMaterial(thread->_coilMaterial, thread->_materialId);
    rings[i]->SetHeight(targetInfo._targetHeights[i]);
  }
}

void Coil::SetTargetColor(const SpoolTargetInfo& targetInfo) {
  std::vector<DeformElement*> rings = AllElements();
  const std::size_t n = CountFor(rings.size(), targetInfo._colors.size(), targetInfo, "colours");
  for (std::size_t i = 0; i < n; ++i) rings[i]->SetColor(targetInfo._colors[i].ToColor());
}

// Adds to what is already under the root and removes nothing, so a second call on the same coil
// puts a second set on top of the first.
void Coil::SetDecorations(const SpoolTargetInfo& targetInfo) {
  Transform* root = _root.Get();
  IDecorationCatalog* catalog = _decorationCatalog.Get();
  if (!root || targetInfo._decorationInfos.empty()) return;
  if (!catalog) {
    Log::Error("Target {}: no decoration catalogue for its {} decorations", targetInfo._id,
               targetInfo._decorationInfos.size());
    return;
  }
  for (const DecorationInfo& d : targetInfo._decorationInfos) {
    GameObject* decoration = catalog->CreateDecoration(d._id);
    if (!decoration) {
      Log::Error("Target {}: the catalogue has no decoration '{}'", targetInfo._id, d._id);
      // One unknown id does not stop the others from being placed.
      continue;
    }
    // false keeps the decoration's local values instead of its world pose, so it takes on the
    // root's placement; the position set next is relative to the root.
    decoration->transform()->SetParent(root, false);
    decoration->transform()->SetLocalPosition(d._localPosition.ToVector3());
  }
}

void Coil::Finish() {
  if (Animator* a = _animator.Get()) a->SetTrigger("Finish");
  RemoveUnused();
}

// Sets the end pose directly: the coil's parent is turned to -90 degrees about Z, the root's
// parent is moved along X, and the spool body is hidden. Either parent may be missing, and its
// step is then skipped.
void Coil::FinishImmedeately() {
  if (Transform* parent = transform()->parent()) parent->SetEulerAngles({0, 0, -90});
  if (Transform* root = _root.Get())
    if (Transform* rp = root->parent()) {
      // Only X is replaced; Y and Z keep their values.
      Vector3 p = rp->localPosition();
      p.x = FINISHED_ROOT_X;
      rp->SetLocalPosition(p);
    }
  if (SpoolObject* so = _spoolObject.Get()) so->gameObject()->SetActive(false);
  RemoveUnused();
}

// Null while the coil has no spool body, so callers must check; the same holds for MaxTransform.
Transform* Coil::MinTransform() const {
  SpoolObject* so = _spoolObject.Get();
  return so ? so->MinTransform() : nullptr;
}

Transform* Coil::MaxTransform() const {
  SpoolObject* so = _spoolObject.Get();
  return so ? so->MaxTransform() : nullptr;
}

}  // namespace sw
