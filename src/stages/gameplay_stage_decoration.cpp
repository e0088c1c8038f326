#include "stages/gameplay_stage_decoration.h"

#include "coil/coil.h"
#include "model/game_screen_events.h"
#include "platform/components/camera.h"
#include "platform/core/time.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "stages/decoration.h"
#include "stages/decoration_targets.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace sw {

namespace {

void Erase(std::vector<Ref<Decoration>>& list, const Decoration* d) {
  std::erase_if(list, [d](const Ref<Decoration>& r) { return r.Get() == d || !r.Get(); });
}

bool Contains(const std::vector<Ref<Decoration>>& list, const Decoration* d) {
  return std::any_of(list.begin(), list.end(), [d](const Ref<Decoration>& r) { return r.Get() == d; });
}

std::vector<Decoration*> Live(const std::vector<Ref<Decoration>>& list) {
  std::vector<Decoration*> out;
  for (const Ref<Decoration>& r : list)
    if (Decoration* d = r.Get()) out.push_back(d);
  return out;
}

}  // namespace

void GameplayStageDecoration::OnStateEnter() {
  GameplayStageBase::OnStateEnter();
  _withHelp = _remoteGroupName == EASY_GROUP;
  Coil* coil = _coil.Get();
  if (coil) {
    coil->transform()->SetRotation(Quaternion(1, 0, 0, 0));
    coil->Finish();
  }
  const std::vector<DecorationInfo>* targets = TargetDecorationsOf(coil);
  _decorationInfos = targets ? *targets : std::vector<DecorationInfo>{};

  Unsubscribe();
  _subscriptions.push_back(Decoration::OnDecorationPlaced.Subscribe([this](Decoration* d) { Decoration_OnPlaced(d); }));
  _subscriptions.push_back(Decoration::OnDecorationTaken.Subscribe([this](Decoration* d) { Decoration_OnTaken(d); }));
  _subscriptions.push_back(
      Decoration::OnDecorationDragged.Subscribe([this](Decoration* d) { Decoration_OnDragged(d); }));
  _subscriptions.push_back(GameScreenEvents::OnTouchActivityChanged.Subscribe(
      [this](PointerEventData& e, bool touched) { GameScreen_OnTouchActivityChanged(e, touched); }));
  _subscriptions.push_back(
      GameScreenEvents::OnDragged.Subscribe([this](PointerEventData& e) { GameScreen_OnDragged(e); }));
}

void GameplayStageDecoration::OnStateExit() {
  // Whatever a finger still holds is let go first, where it is, so it counts like any placed
  // decoration and the palette that handed it out hears that it was placed.
  for (Decoration* d : Live(_held)) d->OnPlaced();
  _held.clear();
  _activeDecoration = {};
  GameplayStageBase::OnStateExit();
  Unsubscribe();
  // The progress measure and the stored spool look for decorations under the coil's root.
  if (Transform* root = CoilRoot())
    for (Decoration* d : Live(_decorations)) d->transform()->SetParent(root, true);
}

void GameplayStageDecoration::OnDestroy() { Unsubscribe(); }

void GameplayStageDecoration::Unsubscribe() { _subscriptions.clear(); }

Transform* GameplayStageDecoration::CoilRoot() const {
  Coil* coil = _coil.Get();
  return coil ? coil->_root.Get() : nullptr;
}

std::vector<Decoration*> GameplayStageDecoration::PlacedDecorations() const { return Live(_decorations); }
std::vector<Decoration*> GameplayStageDecoration::HeldDecorations() const { return Live(_held); }

Vector3 GameplayStageDecoration::HeldPosition(const Vector2& pointer) const {
  Camera* camera = _gameCamera.Get();
  Coil* coil = _coil.Get();
  if (!camera || !coil) return Vector3(0);
  const float coilZ = coil->transform()->position().z;
  // The finger may leave the screen (or the window); the decoration stops at the reachable edge.
  const Vector3 offset = Decoration::FINGER_OFFSET();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  Vector2 at = pointer + Vector2(offset.x, offset.y);
  at.x = std::clamp(at.x, _keepInView.x * w, _keepInView.z * w);
  at.y = std::clamp(at.y, _keepInView.y * h, _keepInView.w * h);
  return Decoration::PositionUnderFinger(*camera, at - Vector2(offset.x, offset.y), coilZ);
}

bool GameplayStageDecoration::CheckAutohelp(Decoration& decoration) {
  Transform* root = CoilRoot();
  if (!root) return false;
  const Vector3 local = root->InverseTransformPoint(decoration.transform()->position());
  auto nearest = _decorationInfos.end();
  float best = std::numeric_limits<float>::infinity();
  for (auto it = _decorationInfos.begin(); it != _decorationInfos.end(); ++it) {
    if (it->_id != decoration.Id()) continue;
    const float dx = it->_localPosition.x - local.x, dy = it->_localPosition.y - local.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance < best) {  // strictly: the first of equals wins
      best = distance;
      nearest = it;
    }
  }
  // A place exactly at the radius counts as within it, also after the float rounding of the
  // transforms between the two points.
  constexpr float ROUNDING = 1e-5f;
  if (nearest == _decorationInfos.end() || best > _helpRadius + ROUNDING) return false;
  const Position& p = nearest->_localPosition;
  decoration.transform()->SetPosition(root->TransformPoint({p.x, p.y, p.z}));
  _decorationInfos.erase(nearest);
  return true;
}

bool GameplayStageDecoration::IsReachable(const Vector2& screenPoint) {
  Graphic* hit = EventSystem::RaycastTop(screenPoint);
  if (!hit) return true;  // nothing over the scene there
  // The press goes to the nearest object up from the hit that takes presses.
  for (Transform* t = hit->transform(); t; t = t->parent()) {
    GameObject* go = t->gameObject();
    if (go->GetComponent<IPointerDownHandler>() || go->GetComponent<IPointerClickHandler>())
      return go->GetComponent<GameScreenEvents>() != nullptr;
  }
  return false;  // a picture that swallows the press
}

void GameplayStageDecoration::KeepReachable(Decoration& decoration) const {
  Camera* camera = _gameCamera.Get();
  Coil* coil = _coil.Get();
  if (!camera || !coil) return;
  const Vector3 at = camera->WorldToScreenPoint(decoration.transform()->position());
  const Vector2 from{at.x, at.y};
  if (IsReachable(from)) return;
  const Vector3 centre = camera->WorldToScreenPoint(coil->transform()->position());
  constexpr int STEPS = 40;
  for (int i = 1; i <= STEPS; ++i) {
    const Vector2 p = from + (Vector2(centre.x, centre.y) - from) * (static_cast<float>(i) / STEPS);
    if (!IsReachable(p)) continue;
    // A little past the edge, so a finger on the decoration lands on the surface.
    const Vector2 q =
        from + (Vector2(centre.x, centre.y) - from) * (std::min(i + 1, STEPS) / static_cast<float>(STEPS));
    decoration.transform()->SetPosition(camera->ScreenToWorldPoint({IsReachable(q) ? q : p, at.z}));
    return;
  }
}

void GameplayStageDecoration::Decoration_OnPlaced(Decoration* decoration) {
  if (Contains(_held, decoration) && _heldScale > 0)
    decoration->transform()->SetLocalScale(decoration->transform()->localScale() / _heldScale);
  if (decoration->CanMove()) KeepReachable(*decoration);
  // Put down, it rides on the spool: the coil is still turning upright when a quick player lays
  // the first ones on, and one left in the world would end up beside its place, or off the spool.
  if (Transform* root = CoilRoot()) decoration->transform()->SetParent(root, true);
  Erase(_held, decoration);
  if (_activeDecoration.Get() == decoration) _activeDecoration = {};
  if (!Contains(_decorations, decoration)) _decorations.push_back(decoration->SelfRef(decoration));
}

void GameplayStageDecoration::Decoration_OnTaken(Decoration* decoration) {
  Erase(_decorations, decoration);
  if (Contains(_held, decoration)) return;
  _held.push_back(decoration->SelfRef(decoration));
  if (_heldScale > 0) decoration->transform()->SetLocalScale(decoration->transform()->localScale() * _heldScale);
}

void GameplayStageDecoration::Decoration_OnDragged(Decoration* decoration) {
  if (!_withHelp || !CheckAutohelp(*decoration)) return;
  if (_effectTemplate) {
    GameObject* effect = Instantiate(_effectTemplate);
    effect->transform()->SetPosition(decoration->transform()->position());
  }
  decoration->SetCanMove(false);
  decoration->OnPlaced();
  _activeDecoration = {};
}

void GameplayStageDecoration::GameScreen_OnTouchActivityChanged(PointerEventData& data, bool touched) {
  if (touched) {
    // A press while one is still held means its release was lost: it is let go where it is.
    if (Decoration* held = _activeDecoration.Get()) held->OnPlaced();
    _activeDecoration = {};
    PickUp(data.position);
    return;
  }
  if (Decoration* held = _activeDecoration.Get()) {
    _activeDecoration = {};
    held->OnPlaced();
  }
}

void GameplayStageDecoration::PickUp(const Vector2& pointer) {
  Camera* camera = _gameCamera.Get();
  if (!camera) return;
  Decoration* nearest = nullptr;
  float best = PICK_UP_RADIUS;
  for (Decoration* d : Live(_decorations)) {
    if (!d->CanMove()) continue;
    const Vector3 s = camera->WorldToScreenPoint(d->transform()->position());
    const float distance = glm::length(Vector2(s.x, s.y) - pointer);
    if (distance < best) {
      best = distance;
      nearest = d;
    }
  }
  if (!nearest) return;
  _activeDecoration = nearest->SelfRef(nearest);
  nearest->OnTaken();
}

void GameplayStageDecoration::GameScreen_OnDragged(PointerEventData& data) {
  Decoration* held = _activeDecoration.Get();
  if (!held) return;
  held->transform()->SetPosition(HeldPosition(data.position));
  held->OnDragged();
}

}  // namespace sw
