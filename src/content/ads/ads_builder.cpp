/*
 * Builds the ad manager and the object tree of the house video in code, then hands the player
 * references to the parts it animates. BuildAdvertising copies the ad units out of the tuning and
 * calls BuildHouseVideo, which has BuildShowcase set up a spool, a camera and a light far from the
 * table. That camera renders into a texture which a RawImage on the panel shows, so the filmed
 * scene and the flat screen meet only there. Panel children are created back to front, because
 * later siblings draw over earlier ones.
 */
#include "content/ads/ads_builder.h"

#include "content/ads/ad_units_tuning.h"
#include "content/ads/house_video_art.h"
#include "content/ads/house_video_player.h"
#include "content/ads/house_video_showcase.h"
#include "content/coil/coil_content.h"
#include "content/primitives.h"
#include "content/skins/spool_bodies.h"
#include "content/tuning/tuning.h"
#include "content/ui/screen_layout.h"
#include "content/ui/ui_kit.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/rect_transform.h"
#include "services/advertising_manager.h"

#include <algorithm>

namespace sw {

namespace {

// The showcase spool is filmed far below the table, where no game camera looks.
constexpr Vector3 SHOWCASE_POSITION{0, -500, 0};
// The film covers the whole screen, so the thread can come down from the top edge; it is drawn
// at the screen's size, up to the reference portrait frame.
constexpr int SHOWCASE_MAX_WIDTH = 1080;
constexpr int SHOWCASE_MAX_HEIGHT = 1920;

std::shared_ptr<Sprite> SpriteOf(Image image, Vector4 border = Vector4(0)) {
  auto sprite = std::make_shared<Sprite>();
  // The size has to be read before the next line moves the image into the texture; after that its
  // width and height can't be relied on.
  sprite->rect = Rect{0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
  sprite->texture = SmoothTexture(std::move(image));
  sprite->border = border;
  return sprite;
}

std::vector<HouseVideoShowcase::Skin> ShowcaseSkins() {
  using Shape = HouseVideoShowcase::Shape;
  return {
      {"CANDY STRIPE", 250, {Color::Hex(0xF2545B), Color::Hex(0xFFF4E6)}, 4, Shape::Bulge},
      {"OCEAN DRIFT", 400, {Color::Hex(0x9AD3EC), Color::Hex(0x13A195), Color::Hex(0x2B4C8C)}, 0, Shape::Waves},
      {"SUNSET GLOW", 600, {Color::Hex(0xFFC233), Color::Hex(0xF2545B), Color::Hex(0x8C3F6E)}, 0, Shape::Hourglass},
  };
}

// The player picks a pair with (beat + creative) modulo the list's length: with these three, beat
// 2 of creative 2 shows entry 1.
std::vector<HouseVideoPlayer::Beat> Beats() {
  return {{"NEW THREADS", "FRESH IN THE SHOP"},
          {"WIND IT YOUR WAY", "EVERY SPOOL IS YOURS"},
          {"COLLECT THEM ALL", "FILL YOUR GALLERY"}};
}

/// The spool on its turntable, a camera into a render texture, and a light of its own (on only
/// while the clip plays).
HouseVideoShowcase* BuildShowcase(GameObject*& root) {
  const int layer = LayerMask::NameToLayer("UI");
  const CoilLayout& L = CoilContent::Layout();
  root = GameObject::Create("HouseVideoShowcase");
  root->transform()->SetPosition(SHOWCASE_POSITION);
  auto* show = root->AddComponent<HouseVideoShowcase>();

  // Body and rings hang from Spin, the thread from Turntable. Turning Spin therefore turns the
  // spool without carrying the thread round, while moving Turntable takes both along.
  GameObject* table = GameObject::Create("Turntable", root->transform());
  GameObject* spin = GameObject::Create("Spin", table->transform());
  // The royal gold body: the shop's dearest spool is the one a clip about the shop shows off.
  GameObject* body = Instantiate(SpoolBodies::All().back().prefab, spin->transform());
  std::shared_ptr<Mesh> ringMesh = CoilContent::RingMesh(L.coreRadius, L.spacing, L.segments);
  for (int i = 0; i < L.ringCount; ++i) {
    GameObject* ring = GameObject::Create("Ring_" + std::to_string(i), spin->transform());
    ring->transform()->SetLocalPosition({L.RingX(i), 0, 0});
    ring->transform()->SetLocalEulerAngles({0, 90, 0});
    ring->AddComponent<MeshFilter>()->sharedMesh = ringMesh;
    auto* r = ring->AddComponent<MeshRenderer>();
    r->sharedMaterial = CoilContent::RingMaterial();
    // The two lists grow together, so one index names the same ring and its place along the axis
    // in both.
    show->_rings.push_back(r->SelfRef(r));
    show->_ringX.push_back(L.RingX(i));
  }
  GameObject* thread = GameObject::Create("Thread", table->transform());
  auto* line = thread->AddComponent<LineRenderer>();
  line->sharedMaterial = CoilContent::ThreadLineMaterial();
  line->width = 0.035f;
  show->_thread = line->SelfRef(line);

  GameObject* camObj = GameObject::Create("ShowcaseCamera", root->transform());
  camObj->transform()->SetLocalPosition({0, 0.45f, 5.6f});
  camObj->transform()->SetLocalEulerAngles({-5, 0, 0});
  auto* camera = camObj->AddComponent<Camera>();
  camera->fieldOfView = 50.0f;
  camera->cullingMask = LayerMask(1u << layer);
  // Clear pixels around the spool let the backdrop, rays and glow behind the film show through.
  camera->backgroundColor = Color::Clear();
  camera->depth = -10;
  // One factor for both sides keeps the screen's proportions, and the 1 in the list stops small
  // screens from being enlarged. A 1440 x 2560 screen gives min(1, 0.75, 0.75), so the film is
  // 1080 x 1920. A zero side divides to infinity, which min passes over, and the floor of 16 below
  // still yields a texture with pixels in it.
  const float fit = std::min({1.0f, static_cast<float>(SHOWCASE_MAX_WIDTH) / static_cast<float>(Screen::width()),
                              static_cast<float>(SHOWCASE_MAX_HEIGHT) / static_cast<float>(Screen::height())});
  show->_target =
      std::make_shared<RenderTexture>(std::max(16, static_cast<int>(static_cast<float>(Screen::width()) * fit)),
                                      std::max(16, static_cast<int>(static_cast<float>(Screen::height()) * fit)));
  camera->targetTexture = show->_target;

  GameObject* lightObj = GameObject::Create("ShowcaseLight", root->transform());
  lightObj->transform()->SetEulerAngles({-38, -30, 0});
  auto* light = lightObj->AddComponent<Light>();
  light->color = Color::Hex(0xFFF4E8);
  light->intensity = 0.9f;

  // Everything the showcase camera films sits on its layer.
  std::vector<Transform*> stack{root->transform()};
  // Has to run after the last object is added: one created later would be missed by this walk, and
  // the camera's mask admits this layer alone. The explicit stack replaces recursion; visiting
  // order doesn't matter.
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject()->SetLayer(layer);
    for (Transform* c : t->children()) stack.push_back(c);
  }
  (void)body;
  show->_turntable = table->transform()->SelfRef(table->transform());
  show->_spin = spin->transform()->SelfRef(spin->transform());
  show->_coreRadius = L.coreRadius;
  show->_skins = ShowcaseSkins();
  return show;
}

void BuildHouseVideo(Transform* canvas) {
  GameObject* holder = UiKit::ScreenRoot(canvas, "HouseVideo");
  // The player sits on the outer object and switches only the panel inside it. On the panel
  // itself, its own Awake() would switch it off, and the OnDisable() of a hidden panel would be
  // the player's too.
  auto* player = holder->AddComponent<HouseVideoPlayer>();
  GameObject* panel = UiKit::ScreenRoot(holder->transform(), "HouseVideoPanel");
  Transform* p = panel->transform();
  player->_panel = panel->ref();

  // The backdrop catches every touch, so nothing under the clip can be pressed while it plays.
  UIImage* backdrop = UiKit::Image(p, "Backdrop", Color::White(), SpriteOf(HouseVideoArt::Backdrop(16, 256)));
  UiKit::Rect(backdrop)->Stretch();
  backdrop->raycastTarget = true;

  UIImage* rays = UiKit::Image(p, "Rays", Color(1, 1, 1, 0.22f), SpriteOf(HouseVideoArt::Sunburst(512, 14)));
  UiKit::Rect(rays)->Place({0.5f, 0.5f}, {2600, 2600}, {0, 60});
  rays->raycastTarget = false;
  player->_rays = rays->transform()->SelfRef(rays->transform());
  UIImage* glow = UiKit::Image(p, "Glow", Color(1, 1, 1, 0.55f), SpriteOf(HouseVideoArt::Glow(256)));
  UiKit::Rect(glow)->Place({0.5f, 0.5f}, {1500, 1500}, {0, 60});
  glow->raycastTarget = false;

  GameObject* showcaseRoot = nullptr;
  HouseVideoShowcase* show = BuildShowcase(showcaseRoot);
  player->_showcase = show->SelfRef(show);
  player->_showcaseRoot = showcaseRoot->ref();
  GameObject* film = CreateUIObject("Showcase", p);
  auto* filmImage = film->AddComponent<RawImage>();
  // The target was scaled from the screen by a single factor, so stretching it over a full-screen
  // panel doesn't distort the spool.
  filmImage->renderTexture = show->_target;
  filmImage->raycastTarget = false;
  UiKit::Rect(film)->Stretch();
  player->_film = film->ref();

  std::shared_ptr<Sprite> sparkle = SpriteOf(HouseVideoArt::Sparkle(128));
  const Vector2 sparkleAt[] = {{-520, 560}, {560, 420}, {-430, -380}, {500, -300}};
  const float sparkleSize[] = {110, 80, 70, 100};
  // The bound and the two tables above go together: another sparkle needs an entry in each. The
  // player also uses the index to shift the pulses against each other.
  for (int i = 0; i < 4; ++i) {
    UIImage* s = UiKit::Image(p, "Sparkle" + std::to_string(i), Palette::GOLD_LIGHT, sparkle);
    UiKit::Rect(s)->Place({0.5f, 0.5f}, {sparkleSize[i], sparkleSize[i]}, sparkleAt[i]);
    s->raycastTarget = false;
    player->_sparkles.push_back(s->transform()->SelfRef(s->transform()));
  }

  // Headline over the spool, popping in with each new thread.
  GameObject* headline = CreateUIObject("Headline", p);
  UiKit::Rect(headline)->Place({0.5f, 1.0f}, {1300, 360}, {0, -560});
  // Both labels start empty because Refresh() writes them from the current beat. Their common
  // parent lets one scale pop them together and one switch hide them together.
  Text* title = UiKit::Label(headline->transform(), "HouseVideoHeadline", "", 128, Palette::TEXT_LIGHT);
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {1300, 180}, {0, 0});
  title->shadowColor = Color(0.1f, 0.05f, 0.2f, 0.45f);
  title->shadowOffset = {0, -8};
  Text* tagline = UiKit::Label(headline->transform(), "HouseVideoTagline", "", 64, Palette::GOLD_LIGHT);
  UiKit::Rect(tagline)->Place({0.5f, 0.0f}, {1200, 110}, {0, 40});
  player->_headline = headline->transform()->SelfRef(headline->transform());
  player->_headlineLabel = title->SelfRef(title);
  player->_taglineLabel = tagline->SelfRef(tagline);

  // The skin's name plate, as the shop shows it.
  UIImage* plate = UiKit::Card(p, "SkinPlate", {860, 250});
  UiKit::Rect(plate)->Place({0.5f, 0.0f}, {860, 250}, {0, 560});
  Text* skinName = UiKit::Label(plate->transform(), "HouseVideoSkinName", "", 76, Palette::TEXT_DARK);
  UiKit::Rect(skinName)->Place({0.5f, 1.0f}, {760, 110}, {0, -40});
  UIImage* coin = UiKit::Image(plate->transform(), "Coin", Color::White(), UiKit::ColorIconSprite(IconId::Coin));
  UiKit::Rect(coin)->Place({0.5f, 0.0f}, {84, 84}, {-84, 44});
  coin->raycastTarget = false;
  Text* price = UiKit::Label(plate->transform(), "HouseVideoPrice", "", 64, Palette::GOLD_DARK, TextAnchor::MiddleLeft);
  // Coin and price sit either side of the plate's centre line: the coin, 84 wide and centred at
  // -84, ends at -42, and the price box, 220 wide and centred at 84, begins at -26. Left alignment
  // keeps the digits next to the coin however many there are.
  UiKit::Rect(price)->Place({0.5f, 0.0f}, {220, 90}, {84, 42});
  player->_plate = plate->gameObject()->ref();
  player->_skinNameLabel = skinName->SelfRef(skinName);
  player->_priceLabel = price->SelfRef(price);

  // Countdown ring at the top left, with what it counts down to beside it.
  const float ringSize = 170;
  // Top-left corner of the ring, centred on the close button's row.
  const Vector2 ringAt{ScreenLayout::SIDE_MARGIN - 20, ScreenLayout::TOP_BAR_Y + 10};
  std::shared_ptr<Sprite> ringSprite = SpriteOf(HouseVideoArt::CountdownRing(256, 0.2f));
  UIImage* track = UiKit::Image(p, "CountdownTrack", Color(1, 1, 1, 0.25f), ringSprite);
  // The extra 10 in ringAt lines up two different sizes. The 170 ring spans TOP_BAR_Y + 10 down to
  // TOP_BAR_Y - 160, the 150 close button TOP_BAR_Y down to TOP_BAR_Y - 150, and both are centred
  // on TOP_BAR_Y - 75.
  UiKit::Rect(track)->Place({0.0f, 1.0f}, {ringSize, ringSize}, ringAt);
  track->raycastTarget = false;
  UIImage* fill = UiKit::Image(p, "CountdownFill", Palette::GOLD, ringSprite);
  UiKit::Rect(fill)->Place({0.0f, 1.0f}, {ringSize, ringSize}, ringAt);
  // Filled mode makes the ring follow fillAmount, which the player sets to the remaining share of
  // the clip: 5 seconds left of 15 leaves a third of the gold, with the faint track showing
  // through the rest.
  fill->type = UIImage::Type::Filled;
  fill->fillMethod = UIImage::FillMethod::Radial360;
  fill->fillOrigin = 2;
  fill->fillClockwise = false;
  fill->raycastTarget = false;
  Text* seconds = UiKit::Label(p, "HouseVideoCountdown", "", 76, Palette::TEXT_LIGHT);
  UiKit::Rect(seconds)->Place({0.0f, 1.0f}, {ringSize, ringSize}, ringAt);
  Text* status = UiKit::Label(p, "HouseVideoStatus", "", 52, Palette::TEXT_LIGHT, TextAnchor::MiddleLeft);
  UiKit::Rect(status)->Place({0.0f, 1.0f}, {620, ringSize}, {ringAt.x + ringSize + 36, ringAt.y});
  player->_countdownFill = fill->SelfRef(fill);
  player->_countdownLabel = seconds->SelfRef(seconds);
  player->_statusLabel = status->SelfRef(status);

  // How far the clip has played, along the bottom.
  std::shared_ptr<Sprite> pill = SpriteOf(HouseVideoArt::Pill(64, 32), {16, 16, 16, 16});
  UIImage* barTrack = UiKit::Image(p, "ProgressTrack", Color(1, 1, 1, 0.25f), pill);
  UiKit::Rect(barTrack)->Place({0.5f, 0.0f}, {1100, 28}, {0, 300});
  barTrack->raycastTarget = false;
  UIImage* bar = UiKit::Image(barTrack->transform(), "ProgressFill", Palette::GOLD, pill);
  // Starts as wide as it is tall, the same minimum Refresh() keeps, so the round ends have room
  // even at zero progress. The left anchor makes it grow rightwards.
  UiKit::Rect(bar)->Place({0.0f, 0.5f}, {28, 28});
  bar->raycastTarget = false;
  player->_progressBar = UiKit::Rect(bar)->SelfRef(UiKit::Rect(bar));
  // Has to equal the track's width above: Refresh() multiplies it by the played fraction, so half
  // a clip gives 550 and a full one reaches the track's end.
  player->_progressWidth = 1100;
  Text* brand = UiKit::Label(p, "HouseVideoBrand", "Spoolwright", 72, Color(1, 1, 1, 0.85f));
  UiKit::Rect(brand)->Place({0.5f, 0.0f}, {900, 110}, {0, 170});

  // When the countdown has run out: the reward is in, one tap to go back.
  GameObject* endCard = UiKit::ScreenRoot(p, "HouseVideoEndCard");
  UIImage* dim = UiKit::Image(endCard->transform(), "Dim", Palette::OVERLAY);
  UiKit::Rect(dim)->Stretch();
  UIImage* card = UiKit::Card(endCard->transform(), "Card", {1100, 940});
  UiKit::Rect(card)->Place({0.5f, 0.5f}, {1100, 940}, {0, 40});
  UIImage* badge =
      UiKit::Image(card->transform(), "Badge", Palette::SUCCESS, SpriteOf(Art::Circle(256, Color::White())));
  // Down the 940-high card, the badge takes 100 to 340, the title 370 to 520 and the thanks 520 to
  // 610. The button, raised 110 from the bottom, takes 620 to 830, so a taller text or button soon
  // overlaps its neighbour.
  UiKit::Rect(badge)->Place({0.5f, 1.0f}, {240, 240}, {0, -100});
  UIImage* check = UiKit::Image(badge->transform(), "Check", Palette::TEXT_LIGHT, UiKit::IconSprite(IconId::Check));
  UiKit::Rect(check)->Place({0.5f, 0.5f}, {150, 150});
  Text* earned = UiKit::Label(card->transform(), "HouseVideoEarned", "REWARD EARNED!", 100, Palette::TEXT_DARK);
  UiKit::Rect(earned)->Place({0.5f, 1.0f}, {1000, 150}, {0, -370});
  Text* thanks = UiKit::Label(card->transform(), "HouseVideoThanks", "THANKS FOR WATCHING", 56, Palette::TEXT_MUTED);
  UiKit::Rect(thanks)->Place({0.5f, 1.0f}, {900, 90}, {0, -520});
  Button* cont = UiKit::TextButton(card->transform(), "HouseVideoContinueButton", "CONTINUE", {620, 210});
  UiKit::Rect(cont)->Place({0.5f, 0.0f}, {620, 210}, {0, 110});
  player->_endCard = endCard->ref();
  // Awake() attaches the click handlers through this reference and the close button's, and skips a
  // null one, so both must be set by the time it runs.
  player->_continueButton = cont->SelfRef(cont);
  // The close button is there from the first frame and stays above the end card:
  // leaving is always allowed, early or not.
  Button* close = UiKit::IconButton(p, "HouseVideoCloseButton", IconId::Close, 150, ButtonStyle::Round);
  UiKit::Rect(close)->Place({1.0f, 1.0f}, {150, 150}, {-ScreenLayout::SIDE_MARGIN, ScreenLayout::TOP_BAR_Y});
  player->_closeButton = close->SelfRef(close);
  player->_beats = Beats();
}

}  // namespace

void BuildAdvertising(Transform* canvas) {
  auto* ads = GameObject::Create("AdvertisingManager")->AddComponent<AdvertisingManager>();
  const AdUnitsTuning& units = Tuning::Get<AdUnitsTuning>();
  // Each platform's settings are copied, so the manager shares ownership of its own objects and
  // doesn't point into the tuning record.
  ads->_androidAdUnitSettings = std::make_shared<AdUnitSettings>(units.android);
  ads->_iosAdUnitSettings = std::make_shared<AdUnitSettings>(units.ios);
  ads->_desktopAdUnitSettings = std::make_shared<AdUnitSettings>(units.desktop);
  BuildHouseVideo(canvas);
}

}  // namespace sw
