/*
 * Builds the two screens around consent: the card with the policy and accept buttons, and the
 * waiting screen with its pulsing dots. Both are assembled in full, wired up and then switched
 * off, so whoever receives them decides when they appear. The card's behaviour lives in
 * GDPRScreen, which gets its buttons and policy address here. The waiting screen needs no
 * controller for its motion, since an Animator state computes each dot's look from the time alone.
 */
#include "content/ui/consent_layout.h"

#include "content/primitives.h"
#include "content/ui/ui_kit.h"
#include "platform/anim/animator.h"
#include "platform/render/texture_2d.h"
#include "platform/services/services.h"
#include "platform/ui/rect_transform.h"
#include "services/gdpr_screen.h"

#include <cmath>
#include <vector>

namespace sw {

namespace {

constexpr float DOT_SIZE = 56.0f;
constexpr float DOT_GAP = 110.0f;
// One slow breath per dot pass: calm, not busy.
constexpr float PULSE_SECONDS = 1.6f;

// The disc is drawn on the first call and shared by the dots after that; their colour comes from
// the image's tint over the white texture.
std::shared_ptr<Sprite> DotSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    auto tex = SmoothTexture(Art::Circle(96, Color::White()));
    auto out = std::make_shared<Sprite>();
    // The size has to be read before the move below, which leaves tex null.
    out->rect = Rect{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
    out->texture = std::move(tex);
    return out;
  }();
  return sprite;
}

}  // namespace

GDPRScreen* BuildConsentScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "GDPRScreen");
  UIImage* bg = UiKit::Image(root->transform(), "Background", Color::White(), UiKit::BackgroundSprite());
  UiKit::Rect(bg)->Stretch();
  UIImage* card = UiKit::Card(root->transform(), "Card", {1200, 1500});
  UiKit::Rect(card)->Place({0.5f, 0.5f}, {1200, 1500}, {0, 40});
  Text* title = UiKit::Label(card->transform(), "Title", "BEFORE YOU PLAY", 100, Palette::TEXT_DARK);
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {1080, 160}, {0, -150});
  Text* message = UiKit::Label(card->transform(), "Message",
                               "Your progress stays on this device. Where the game is set up for it, it asks "
                               "whether consent is needed, fetches tuning values and sends play statistics. "
                               "Please read the privacy policy and accept it to play.",
                               58, Palette::TEXT_MUTED);
  UiKit::Rect(message)->Place({0.5f, 0.5f}, {1040, 640}, {0, 120});
  Button* policy =
      UiKit::TextButton(card->transform(), "PrivacyPolicyButton", "PRIVACY POLICY", {700, 180}, ButtonStyle::Secondary);
  UiKit::Rect(policy)->Place({0.5f, 0.0f}, {700, 180}, {0, 420});
  Button* accept = UiKit::TextButton(card->transform(), "AcceptButton", "ACCEPT", {700, 200}, ButtonStyle::Primary);
  UiKit::Rect(accept)->Place({0.5f, 0.0f}, {700, 200}, {0, 180});

  auto* screen = root->AddComponent<GDPRScreen>();
  // Read once while building, so the settings must be in place before this call.
  screen->_PPUrl = Services::Settings().privacyPolicyUrl;
  screen->_buttonPP = policy->SelfRef(policy);
  screen->_acceptButton = accept->SelfRef(accept);
  root->SetActive(false);
  return screen;
}

GameObject* BuildConsentWaiting(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "ConsentWaiting");
  UIImage* bg = UiKit::Image(root->transform(), "Background", Color::White(), UiKit::BackgroundSprite());
  UiKit::Rect(bg)->Stretch();
  Text* name = UiKit::Label(root->transform(), "WaitingTitle", "SPOOLWRIGHT", 130, Palette::TEXT_DARK);
  UiKit::Rect(name)->Place({0.5f, 0.5f}, {1300, 200}, {0, 180});

  std::vector<Ref<UIImage>> dots;
  for (int i = 0; i < 3; ++i) {
    UIImage* dot = UiKit::Image(root->transform(), "WaitingDot" + std::to_string(i), Palette::PRIMARY, DotSprite());
    dot->raycastTarget = false;
    // Index 1 sits in the middle: the dots land at X -110, 0 and 110.
    UiKit::Rect(dot)->Place({0.5f, 0.5f}, {DOT_SIZE, DOT_SIZE}, {(i - 1) * DOT_GAP, -60});
    dots.push_back(dot->SelfRef(dot));
  }
  // Each dot swells and brightens in turn, a third of a breath after the one before.
  auto* anim = root->AddComponent<Animator>();
  anim->AddState({"Breathe",
                  PULSE_SECONDS,
                  true,
                  [dots](Animator&, float t) {
                    // The references are captured by value, because the local vector is gone by
                    // the time the animation runs. A dot that no longer resolves is skipped and
                    // the others go on.
                    for (std::size_t i = 0; i < dots.size(); ++i) {
                      UIImage* d = dots[i].Get();
                      if (!d) continue;
                      const float phase = t - static_cast<float>(i) / 3.0f;
                      // The wave runs from 0 to 1 and back within one pass. At t = 0 the first dot
                      // has wave 0, scale 0.75 and alpha 0.35; the second has phase -1/3, wave
                      // 0.75, scale about 1.01 and alpha about 0.84. Negative phases need no
                      // wrapping, as the cosine repeats, and t = 1 gives the same look as t = 0,
                      // so the loop has no jump.
                      const float wave = 0.5f - 0.5f * std::cos(phase * 2.0f * 3.14159265f);
                      const float s = 0.75f + 0.35f * wave;
                      d->transform()->SetLocalScale({s, s, 1});
                      d->color =
                          Color(Palette::PRIMARY.r, Palette::PRIMARY.g, Palette::PRIMARY.b, 0.35f + 0.65f * wave);
                    }
                  },
                  "",
                  {}});
  anim->SetDefaultState("Breathe");
  root->SetActive(false);
  return root;
}

}  // namespace sw
