/*
 * Dresses the shop's 3D preview with the skins in use. Enabling the controller reads the three
 * selected items from the store and sets up coil, spool and brush, then listens for later changes.
 * A thread change gives the coil's existing elements a new material and colour, while a spool or
 * brush change swaps the whole object through Replace. ShopPreviewTurn works apart from this and
 * swings its own object back and forth.
 */
#include "meta/shop_scene_controller.h"

#include "coil/deform_element.h"
#include "coil/spool_object.h"
#include "model/store/store_controller.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "stages/brush.h"

#include <cmath>
#include <numbers>

namespace sw {

// ---- The coil -----------------------------------------------------------------------------------

std::vector<DeformElement*> ShopCoil::ActiveElements() const {
  std::vector<DeformElement*> out;
  Transform* root = _root.Get();
  for (DeformElement* e : (root ? root : transform())->GetComponentsInChildren<DeformElement>(false)) out.push_back(e);
  return out;
}

void ShopCoil::Initialize() {
  for (DeformElement* e : ActiveElements()) {
    e->ForceInitialize();
    e->SetHeight(_height);
  }
}

// Null keeps the present thread. An item without a coil material is still recorded in _thread, but
// the elements keep their old look.
void ShopCoil::SetThread(ShopItemThreadSettings* item) {
  if (!item) return;
  _thread = item;
  const ThreadMaterialInfo& info = item->MaterialInfo();
  const std::shared_ptr<Material>& material = info.CoilMaterial();
  if (!material) return;
  for (DeformElement* e : ActiveElements()) {
    e->SetMaterial(material, info.MaterialId());
    e->SetColor(material->GetColor("_Color"));
  }
}

// ---- The controller -----------------------------------------------------------------------------

void ShopSceneController::OnEnable() {
  StoreController* store = StoreController::Instance();
  ShopItemBrushSettings* brush = store ? store->SelectedBrush() : nullptr;
  ShopItemThreadSettings* thread = store ? store->SelectedThread() : nullptr;
  ShopItemSpoolSettings* spool = store ? store->SelectedSpool() : nullptr;
  if (ShopCoil* coil = _shopCoil.Get()) {
    coil->Initialize();
    coil->SetThread(thread);
  }
  CreateSpool(spool);
  CreateBrush(brush);
  // A null item fails all three casts and changes nothing.
  ListenWhileEnabled(StoreController::OnSelectedChanged, [this](ShopCategory, ShopItemSettings* item) {
    // By the item's kind, not the category it came with.
    if (auto* b = dynamic_cast<ShopItemBrushSettings*>(item))
      CreateBrush(b);
    else if (auto* t = dynamic_cast<ShopItemThreadSettings*>(item)) {
      if (ShopCoil* coil = _shopCoil.Get()) coil->SetThread(t);
    } else if (auto* s = dynamic_cast<ShopItemSpoolSettings*>(item))
      CreateSpool(s);
  });
}

namespace {

/// Takes the old piece out of sight and reach at once (it is freed at the end of the frame), then
/// puts the new one under parent at its origin.
template <class T>
T* Replace(Ref<T>& current, const Prefab* prefab, Transform* parent) {
  if (T* old = current.Get()) {
    // Deactivated so that CountShown leaves it out for the rest of the frame.
    old->gameObject()->SetActive(false);
    Destroy(old->gameObject());
  }
  // Cleared before the checks, so a null item or prefab leaves the place empty rather than
  // pointing at the old piece.
  current.Reset();
  if (!prefab || !*prefab || !parent) return nullptr;
  GameObject* go = Instantiate(*prefab, parent);
  if (!go) return nullptr;
  go->transform()->SetLocalPosition({0, 0, 0});
  go->transform()->SetLocalScale({1, 1, 1});
  T* piece = go->GetComponent<T>();
  if (piece) current = piece->SelfRef(piece);
  return piece;
}

// Searches under the parent instead of relying on the tracked reference, so a second active piece
// would show up in the count.
template <class T>
int CountShown(Transform* parent) {
  if (!parent) return 0;
  int n = 0;
  for (T* piece : parent->GetComponentsInChildren<T>(false))
    if (piece->gameObject()->activeInHierarchy()) ++n;
  return n;
}

}  // namespace

void ShopSceneController::CreateSpool(ShopItemSpoolSettings* spoolSettings) {
  _spoolItem = spoolSettings;
  Replace(_currentSpool, spoolSettings ? &spoolSettings->SpoolObject() : nullptr, _spoolTransform.Get());
}

void ShopSceneController::CreateBrush(ShopItemBrushSettings* brushSettings) {
  _brushItem = brushSettings;
  Replace(_currentBrush, brushSettings ? &brushSettings->Brush() : nullptr, _brushParentTransform.Get());
}

int ShopSceneController::SpoolsShown() const { return CountShown<SpoolObject>(_spoolTransform.Get()); }
int ShopSceneController::BrushesShown() const { return CountShown<Brush>(_brushParentTransform.Get()); }

// ---- The turntable ------------------------------------------------------------------------------

void ShopPreviewTurn::Start() { _baseEuler = transform()->localEulerAngles(); }

void ShopPreviewTurn::Update() {
  _time += Time::deltaTime();
  // A quarter of the period gives sin(pi / 2) = 1, the full amplitude; half gives 0. A period of
  // zero or less counts as one second, which avoids dividing by zero.
  const float phase = 2.0f * std::numbers::pi_v<float> * _time / (_period > 0 ? _period : 1.0f);
  // Set from the starting angles each frame, not added to the current ones, so rounding does not
  // build up.
  transform()->SetLocalEulerAngles(_baseEuler + Vector3(0, _amplitude * std::sin(phase), 0));
}

}  // namespace sw
