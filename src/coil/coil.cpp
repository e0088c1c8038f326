#include "coil/coil.h"

#include "coil/deform_element.h"
#include "coil/icoil_component.h"
#include "coil/spool_object.h"
#include "model/store/store_controller.h"
#include "platform/anim/animator.h"
#include "platform/components/collider.h"
#include "platform/core/log.h"

namespace sw {

void Coil::Initialize() {
  for (ICoilComponent* c : GetComponents<ICoilComponent>()) c->Initialize();
  CreateSpool();
}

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
  return {};
}

}  // namespace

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
  if (Animator* a = _animator.Get()) a->Rebind();
}

void Coil::UpdateMeshes() {
  for (DeformElement* e : AllElements()) e->UpdateMesh();
}

std::vector<DeformElement*> Coil::AllElements() const {
  Transform* root = _root.Get();
  return root ? root->gameObject()->GetComponentsInChildren<DeformElement>(true) : std::vector<DeformElement*>{};
}

std::vector<DeformElement*> Coil::ActiveElements() const { return GetComponentsInChildren<DeformElement>(false); }

void Coil::RemoveUnused() {
  for (DeformElement* e : ActiveElements())
    if (e->Height() - e->StartHeight() < UNWOUND_EPSILON) e->gameObject()->SetActive(false);
}

void Coil::Finish() {
  if (Animator* a = _animator.Get()) a->SetTrigger("Finish");
  RemoveUnused();
}

void Coil::FinishImmedeately() {
  if (Transform* parent = transform()->parent()) parent->SetEulerAngles({0, 0, -90});
  if (Transform* root = _root.Get())
    if (Transform* rp = root->parent()) {
      Vector3 p = rp->localPosition();
      p.x = FINISHED_ROOT_X;
      rp->SetLocalPosition(p);
    }
  if (SpoolObject* so = _spoolObject.Get()) so->gameObject()->SetActive(false);
  RemoveUnused();
}

Transform* Coil::MinTransform() const {
  SpoolObject* so = _spoolObject.Get();
  return so ? so->MinTransform() : nullptr;
}

Transform* Coil::MaxTransform() const {
  SpoolObject* so = _spoolObject.Get();
  return so ? so->MaxTransform() : nullptr;
}

}  // namespace sw
