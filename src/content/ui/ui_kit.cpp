/*
 * Builds the pieces that screens are assembled from: images, labels, buttons and cards, each
 * parented to the given transform and handed back for the caller to place or adjust. Image and
 * Label create the objects, and the buttons and the card are composed from them. Sprites come from
 * drawn art and stay in function-local statics, so the first request pays for the drawing and
 * later ones share the result. A sprite's border travels with it and decides in Image whether it
 * is sliced.
 */
#include "content/ui/ui_kit.h"
#include "content/primitives.h"

#include "platform/render/texture_2d.h"
#include "platform/ui/rect_transform.h"

#include <map>

namespace sw {

namespace {

// The sprite covers the whole texture. A zero border marks it as unsliced, which Image later
// tests.
std::shared_ptr<Sprite> MakeSprite(Image image, Vector4 border = Vector4(0), float pixelsPerUnit = 1.0f) {
  std::shared_ptr<Texture2D> tex = SmoothTexture(std::move(image));
  auto sprite = std::make_shared<Sprite>();
  // The size has to be read before the next line moves the texture pointer away.
  sprite->rect = Rect{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
  sprite->texture = std::move(tex);
  sprite->border = border;
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

// Round and Ghost both fall to the default and get a white face, which is why TextButton and
// IconButton put dark content on Round.
Color FaceColor(ButtonStyle style) {
  switch (style) {
    case ButtonStyle::Primary: return Palette::PRIMARY;
    case ButtonStyle::Secondary: return Palette::SECONDARY;
    default: return Color::White();
  }
}

// Sprites are drawn once per process and shared by every screen. A pill is sliced so it stretches
// to any width; a round button is drawn at its own aspect and only scaled.
std::shared_ptr<Sprite> ButtonSprite(ButtonStyle style, bool round) {
  // The shape is part of the key because one style can be asked for both as a pill and as a round
  // button.
  static std::map<std::pair<ButtonStyle, bool>, std::shared_ptr<Sprite>> cache;
  // Indexing inserts a null pointer on the first request. The slot is a reference, so filling it
  // below also fills the cache.
  auto& slot = cache[{style, round}];
  if (!slot) {
    SlicedImage img = round ? Art::RoundedButton(240, 240, 120, FaceColor(style))
                            : Art::RoundedButton(320, 240, 100, FaceColor(style));
    slot = round ? MakeSprite(std::move(img.image)) : MakeSprite(std::move(img.image), img.Border());
  }
  return slot;
}

}  // namespace

namespace UiKit {

// The cast is unchecked: the object must have been created with a RectTransform.
RectTransform* Rect(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

std::shared_ptr<Sprite> PillSprite(ButtonStyle style) { return ButtonSprite(style, false); }

// One sprite per icon is enough, since the image showing it supplies the tint, as IconButton does.
std::shared_ptr<Sprite> IconSprite(IconId icon) {
  static std::map<IconId, std::shared_ptr<Sprite>> cache;
  auto& slot = cache[icon];
  if (!slot) slot = MakeSprite(Art::Icon(icon, 192));
  return slot;
}

// Kept in a cache of its own because the same IconId stands for a different picture here.
std::shared_ptr<Sprite> ColorIconSprite(IconId icon) {
  static std::map<IconId, std::shared_ptr<Sprite>> cache;
  auto& slot = cache[icon];
  if (!slot) slot = MakeSprite(Art::ColorIcon(icon, 256));
  return slot;
}

std::shared_ptr<Sprite> BackgroundSprite() {
  static std::shared_ptr<Sprite> sprite = MakeSprite(Art::BackgroundGradient(64, 256));
  return sprite;
}

GameObject* ScreenRoot(Transform* canvas, const std::string& name) {
  GameObject* go = CreateUIObject(name, canvas);
  Rect(go)->Stretch();
  return go;
}

// With no sprite the image is left as a plain area of the given colour.
UIImage* Image(Transform* parent, const std::string& name, Color color, std::shared_ptr<Sprite> sprite) {
  GameObject* go = CreateUIObject(name, parent);
  auto* img = go->AddComponent<UIImage>();
  img->color = color;
  img->sprite = std::move(sprite);
  // Tests the member, not the parameter, which was emptied by the move above.
  if (img->sprite && (img->sprite->border != Vector4(0))) img->type = UIImage::Type::Sliced;
  return img;
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            TextAnchor anchor) {
  GameObject* go = CreateUIObject(name, parent);
  auto* label = go->AddComponent<Text>();
  label->SetText(text);
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = anchor;
  label->bestFit = true;
  // Best fit may shrink long text down to half the requested size: a label asked for at 60 goes no
  // lower than 30.
  label->minFontSize = fontSize * 0.5f;
  return label;
}

Button* TextButton(Transform* parent, const std::string& name, const std::string& label, Vector2 size,
                   ButtonStyle style) {
  // The style's colour is already drawn into the sprite, so the tint stays white.
  UIImage* bg = Image(parent, name, Color::White(), ButtonSprite(style, false));
  Rect(bg->gameObject())->Place({0.5f, 0.5f}, size);
  auto* button = bg->gameObject()->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(bg->SelfRef(bg));
  Color textColor =
      style == ButtonStyle::Round || style == ButtonStyle::Ghost ? Palette::TEXT_DARK : Palette::TEXT_LIGHT;
  // Text scales with the button: a height of 200 gives a font size of 72, and the 0.12 inset below
  // becomes 24, raising the label's centre by 12.
  Text* text = Label(bg->transform(), name + "Label", label, size.y * 0.36f, textColor);
  // The face sits above the lip: centre the label on the face, not on the whole sprite.
  Rect(text->gameObject())->Stretch(24, size.y * 0.12f, 24, 0);
  // Only the coloured faces get a visible shadow; dark text on a white face has a clear one.
  text->shadowColor =
      style == ButtonStyle::Primary || style == ButtonStyle::Secondary ? Color(0, 0, 0, 0.18f) : Color::Clear();
  text->shadowOffset = {0, -5};
  return button;
}

Button* IconButton(Transform* parent, const std::string& name, IconId icon, float diameter, ButtonStyle style,
                   const std::string& caption) {
  UIImage* bg = Image(parent, name, Color::White(), ButtonSprite(style, true));
  Rect(bg->gameObject())->Place({0.5f, 0.5f}, {diameter, diameter});
  auto* button = bg->gameObject()->AddComponent<Button>();
  button->targetGraphic = Ref<Graphic>(bg->SelfRef(bg));
  UIImage* glyph = Image(bg->transform(), "Icon",
                         style == ButtonStyle::Round ? Palette::TEXT_DARK : Palette::TEXT_LIGHT, IconSprite(icon));
  // The glyph lets touches through to the round face, which carries the Button.
  glyph->raycastTarget = false;
  // For a diameter of 200 the glyph is 120 across and sits 8 above the centre.
  Rect(glyph->gameObject())->Place({0.5f, 0.5f}, {diameter * 0.6f, diameter * 0.6f}, {0, diameter * 0.04f});
  if (!caption.empty()) {
    Text* text = Label(bg->transform(), name + "Caption", caption, 52, Palette::TEXT_DARK);
    Rect(text->gameObject())->Place({0.5f, 0.0f}, {diameter * 2.0f, 80}, {0, -50});
  }
  return button;
}

// The panel is drawn once, and its border lets cards of different sizes share it. The card starts
// centred in its parent, and a caller may place it again.
UIImage* Card(Transform* parent, const std::string& name, Vector2 size) {
  static std::shared_ptr<Sprite> sprite = [] {
    SlicedImage img = Art::Panel(300, 300, 80);
    return MakeSprite(std::move(img.image), img.Border());
  }();
  UIImage* card = Image(parent, name, Color::White(), sprite);
  Rect(card->gameObject())->Place({0.5f, 0.5f}, size);
  return card;
}

}  // namespace UiKit
}  // namespace sw
