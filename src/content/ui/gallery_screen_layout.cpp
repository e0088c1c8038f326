#include "content/ui/screens.h"

#include "content/gallery/share_picture.h"
#include "content/primitives.h"
#include "content/ui/screen_layout.h"
#include "content/ui/ui_kit.h"
#include "meta/gallery_screen.h"
#include "meta/gui_room_controller.h"
#include "meta/gui_room_item.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/rect_transform.h"

namespace sw {

namespace {

/// Room dots on the screen; rooms beyond them have none.
constexpr int DOT_COUNT = 12;
/// A dot's authored side: scaled by the label layer to 0.208 (current room) or 0.12 (the others).
constexpr float DOT_SIDE = 200.0f;
constexpr float DOT_SPACING = 64.0f;
constexpr float STAR_SIDE = 84.0f;
constexpr Vector2 LABEL_SIZE{300, 140};
constexpr float SHARE_SIDE = 112.0f;

std::shared_ptr<Sprite> ShareSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    std::shared_ptr<Texture2D> tex = SmoothTexture(GalleryContent::ShareIcon(128));
    auto s = std::make_shared<Sprite>();
    s->rect = Rect{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
    s->texture = std::move(tex);
    return s;
  }();
  return sprite;
}

std::shared_ptr<Sprite> DotSprite() {
  static std::shared_ptr<Sprite> sprite = [] {
    std::shared_ptr<Texture2D> tex = SmoothTexture(Art::Circle(128, Color::White()));
    auto s = std::make_shared<Sprite>();
    s->rect = Rect{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
    s->texture = std::move(tex);
    return s;
  }();
  return sprite;
}

/// One spool's label: its score on a pill that replays the level when tapped, its stars above.
GUIRoomItem* BuildRoomItem(Transform* parent) {
  Button* pill = UiKit::TextButton(parent, "SpoolLabel", "0%", LABEL_SIZE, ButtonStyle::Primary);
  RectTransform* rect = UiKit::Rect(pill);
  // Anchored at the layer's lower-left corner: the anchored position is the spool's screen point.
  rect->SetAnchors({0, 0}, {0, 0});
  rect->SetPivot({0.5f, 0.5f});
  auto* item = pill->gameObject()->AddComponent<GUIRoomItem>();
  item->_selectButton = pill->SelfRef(pill);
  if (Text* text = pill->GetComponentInChildren<Text>()) item->_progressLabel = text->SelfRef(text);
  for (int i = 0; i < 3; ++i) {
    const Vector2 at{(static_cast<float>(i) - 1.0f) * STAR_SIDE * 0.95f,
                     140 * 0.5f + STAR_SIDE * 0.45f + (i == 1 ? 14.0f : 0.0f)};
    // A faint star for each one not earned, so one star out of three reads as such.
    UIImage* slot = UiKit::Image(pill->transform(), "StarSlot", Color(1, 1, 1, 0.45f), UiKit::IconSprite(IconId::Star));
    slot->raycastTarget = false;
    UiKit::Rect(slot)->Place({0.5f, 0.5f}, {STAR_SIDE * 0.8f, STAR_SIDE * 0.8f}, at);
    UIImage* star = UiKit::Image(pill->transform(), "Star", Color::White(), UiKit::ColorIconSprite(IconId::Star));
    star->raycastTarget = false;
    UiKit::Rect(star)->Place({0.5f, 0.5f}, {STAR_SIDE, STAR_SIDE}, at);
    star->gameObject()->SetActive(false);
    item->_stars.push_back(star->gameObject()->ref());
  }
  // Beside the score: a round white button with the "send" sign that keeps a picture of the spool.
  Button* share = UiKit::IconButton(pill->transform(), "ShareButton", IconId::Gallery, SHARE_SIDE);
  if (Transform* icon = share->transform()->Find("Icon"))
    if (auto* glyph = icon->GetComponent<UIImage>()) glyph->sprite = ShareSprite();
  item->_shareButton = share->SelfRef(share);
  item->_shareOffset = {LABEL_SIZE.x * 0.5f + SHARE_SIDE * 0.5f + 14.0f, 0};
  UiKit::Rect(share)->SetAnchoredPosition(item->_shareOffset);
  item->_makeSharePicture = [](const GallerySpool& spool) { return GalleryContent::RenderSharePicture(spool); };
  return item;
}

}  // namespace

GUIScreen* BuildGalleryScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "GalleryScreen");
  // The whole screen takes the swipes: an invisible target behind the labels and buttons.
  UIImage* surface = root->AddComponent<UIImage>();
  surface->color = Color::Clear();
  auto* screen = root->AddComponent<GalleryScreen>();

  GameObject* labels = CreateUIObject("RoomLabels", root->transform());
  UiKit::Rect(labels)->Stretch();
  auto* layer = labels->AddComponent<GUIRoomController>();
  layer->_itemTemplate = BuildRoomItem;

  Text* title = UiKit::Label(root->transform(), "Title", "GALLERY", 96, Palette::TEXT_LIGHT);
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {800, 150}, {0, ScreenLayout::TOP_BAR_Y});
  title->shadowColor = Color(0.23f, 0.16f, 0.33f, 0.45f);
  title->shadowOffset = {0, -6};

  Button* back = UiKit::IconButton(root->transform(), "BackButton", IconId::ArrowLeft, 150);
  UiKit::Rect(back)->Place({0.0f, 1.0f}, {150, 150}, {ScreenLayout::SIDE_MARGIN, ScreenLayout::TOP_BAR_Y});
  screen->_backButton = back->SelfRef(back);

  // The dots sit in a row at the bottom, centred on the rooms there are.
  GameObject* dots = CreateUIObject("RoomDots", root->transform());
  UiKit::Rect(dots)->Place({0.5f, 0.0f}, {DOT_SPACING * DOT_COUNT, DOT_SIDE}, {0, 150});
  layer->_dotSpacing = DOT_SPACING;
  for (int i = 0; i < DOT_COUNT; ++i) {
    UIImage* dot = UiKit::Image(dots->transform(), "Dot_" + std::to_string(i), Color::White(), DotSprite());
    dot->raycastTarget = false;
    UiKit::Rect(dot)->Place({0.5f, 0.5f}, {DOT_SIDE, DOT_SIDE});
    layer->_roomDots.push_back(dot->gameObject()->ref());
  }

  // An empty collection: one empty room, a friendly line, and the way back.
  UIImage* notice = UiKit::Card(root->transform(), "EmptyNotice", {1120, 760});
  UiKit::Rect(notice)->Place({0.5f, 0.5f}, {1120, 760}, {0, 400});
  Text* heading = UiKit::Label(notice->transform(), "EmptyTitle", "Your rooms are waiting", 84, Palette::TEXT_DARK);
  UiKit::Rect(heading)->Place({0.5f, 1.0f}, {1000, 140}, {0, -120});
  Text* line = UiKit::Label(notice->transform(), "EmptyLine", "Every spool you finish will stand here with its score.",
                            60, Palette::TEXT_MUTED);
  UiKit::Rect(line)->Place({0.5f, 0.5f}, {960, 200}, {0, 60});
  Button* play =
      UiKit::TextButton(notice->transform(), "EmptyBackButton", "PLAY A LEVEL", {620, 180}, ButtonStyle::Primary);
  UiKit::Rect(play)->Place({0.5f, 0.0f}, {620, 180}, {0, 60});
  play->ListenUntilDestroyed(play->onClick, [backRef = back->SelfRef(back)] {
    if (Button* b = backRef.Get()) b->Press();
  });
  notice->gameObject()->SetActive(false);
  layer->_emptyNotice = notice->gameObject()->ref();
  return screen;
}

}  // namespace sw
