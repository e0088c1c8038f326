#include "content/ui/screens.h"

#include "content/ui/screen_layout.h"
#include "content/ui/ui_kit.h"
#include "platform/anim/animator.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "ui/gui_system_message_controller.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

constexpr Vector2 POPUP_SIZE{1080, 300};
// The popup sits in the upper third, over the screen that asked for the video, not on its buttons.
constexpr Vector2 POPUP_OFFSET{0, 380};
// In the top band: its left edge clear of the back button (SIDE_MARGIN is the button's centre, 150
// wide), its right edge 70 from the screen's on the narrowest canvas (1440 wide), its top edge
// below a phone's status bar like the title's, over the title.
constexpr float BACK_BUTTON_RIGHT = ScreenLayout::SIDE_MARGIN + 75.0f;
constexpr float TOP_BAND_LEFT = BACK_BUTTON_RIGHT + 65.0f;
constexpr Vector2 TOP_BAND_OFFSET{TOP_BAND_LEFT + POPUP_SIZE.x * 0.5f - 720.0f, ScreenLayout::TOP_BAR_Y - 60.0f};

float EaseOutBack(float t) {
  const float c = 1.7f;
  const float u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

void Pose(Animator& a, float alpha, float scale, float rise) {
  Transform* t = a.transform();
  if (auto* group = a.GetComponent<CanvasGroup>()) group->alpha = std::clamp(alpha, 0.0f, 1.0f);
  t->SetLocalScale({scale, scale, 1});
  GUISystemMesssageController::Spot spot{{0.5f, 0.5f}, POPUP_OFFSET};
  if (Transform* holder = t->parent())
    if (auto* controller = holder->GetComponent<GUISystemMesssageController>()) spot = controller->CurrentSpot();
  auto* rect = static_cast<RectTransform*>(t);
  rect->SetAnchors(spot.anchor, spot.anchor);
  rect->SetAnchoredPosition(spot.offset + Vector2{0, rise});
}

}  // namespace

GameObject* BuildSystemMessage(Transform* canvas) {
  GameObject* holder = GameObject::CreateWith<RectTransform>("SystemMessage", canvas);
  UiKit::Rect(holder)->Stretch();
  auto* controller = holder->AddComponent<GUISystemMesssageController>();
  controller->_middle = {{0.5f, 0.5f}, POPUP_OFFSET};
  controller->_topBand = {{0.5f, 1.0f}, TOP_BAND_OFFSET};

  UIImage* popup = UiKit::Card(holder->transform(), "SystemMessagePopup", POPUP_SIZE);
  UiKit::Rect(popup)->Place({0.5f, 0.5f}, POPUP_SIZE, POPUP_OFFSET);
  // Read, not touched: the buttons under it stay usable while it shows.
  popup->raycastTarget = false;
  popup->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
  UIImage* stripe = UiKit::Image(popup->transform(), "Stripe", Palette::PRIMARY);
  UiKit::Rect(stripe)->Place({0.0f, 0.5f}, {26, POPUP_SIZE.y - 90}, {70, 0});
  stripe->raycastTarget = false;
  Text* label = UiKit::Label(popup->transform(), "Message", "", 60, Palette::TEXT_DARK);
  UiKit::Rect(label)->Stretch(120, 30, 70, 30);
  label->raycastTarget = false;

  auto* animator = popup->gameObject()->AddComponent<Animator>();
  animator->AddState({"Hidden", 0.01f, false, [](Animator& a, float) { Pose(a, 0, 0.9f, 0); }, "", {}});
  animator->AddState(
      {"Spawn",
       0.28f,
       false,
       [](Animator& a, float t) { Pose(a, std::min(1.0f, t * 2.0f), 0.85f + 0.15f * EaseOutBack(t), 0); },
       "Shown",
       {}});
  animator->AddState({"Shown", 1.0f, true, [](Animator& a, float) { Pose(a, 1, 1, 0); }, "", {}});
  animator->AddState(
      {"Fade", 0.35f, false, [](Animator& a, float t) { Pose(a, 1.0f - t, 1.0f, 40.0f * t); }, "Hidden", {}});
  animator->SetDefaultState("Hidden");
  animator->AddTransition("Spawn", "", "Spawn");
  animator->AddTransition("Fade", "", "Fade");

  controller->_animator = animator->SelfRef(animator);
  controller->_message = label->SelfRef(label);
  return holder;
}

}  // namespace sw
