/*
 * Builds the hint as a hand image and a caption under one root object, and moves the hand with a
 * looping animator state written in code. The caller gets the root, so switching it off hides the
 * hand and the caption together.
 */
#include "content/ui/hold_hint.h"

#include "content/ui/ui_kit.h"
#include "platform/anim/animator.h"
#include "platform/ui/rect_transform.h"

#include <cmath>

namespace sw {

GameObject* BuildHoldHint(Transform* parent) {
  GameObject* hint = CreateUIObject("HoldHint", parent);
  RectTransform* rt = UiKit::Rect(hint);
  rt->Place({0.5f, 0.0f}, {900, 640}, {0, 640});

  UIImage* hand = UiKit::Image(hint->transform(), "Hand", Color::White(), UiKit::ColorIconSprite(IconId::Hand));
  hand->raycastTarget = false;
  UiKit::Rect(hand)->Place({0.5f, 1.0f}, {280, 280}, {0, -160});

  Text* caption = UiKit::Label(hint->transform(), "HintLabel", "HOLD TO WIND", 80, Palette::TEXT_DARK);
  UiKit::Rect(caption)->Place({0.5f, 0.0f}, {900, 120}, {0, 60});
  caption->shadowColor = Color(1, 1, 1, 0.7f);

  // A press-and-hold rhythm: the hand dips and shrinks a little, then lets go.
  auto* anim = hint->AddComponent<Animator>();
  // The state's callback outlives this function, so it keeps a handle and does nothing once the
  // hand is gone.
  Ref<Transform> handRef = hand->transform()->SelfRef(hand->transform());
  anim->AddState({"Pulse",
                  1.2f,
                  true,
                  [handRef](Animator&, float t) {
                    Transform* h = handRef.Get();
                    if (!h) return;
                    // At t = 0 press is 0, at 0.5 it is 1 (scale 0.88, y -190), and at 1 it is 0
                    // again, so the loop restarts without a jump.
                    float press = 0.5f - 0.5f * std::cos(t * 2.0f * 3.14159265f);
                    float s = 1.0f - 0.12f * press;
                    h->SetLocalScale({s, s, 1});
                    auto* r = static_cast<RectTransform*>(h);
                    // The -160 repeats the offset the hand was placed with; change both together
                    // or the hand jumps when the animation starts.
                    r->SetAnchoredPosition({0, -160 - 30 * press});
                  },
                  "",
                  {}});
  anim->SetDefaultState("Pulse");
  return hint;
}

}  // namespace sw
