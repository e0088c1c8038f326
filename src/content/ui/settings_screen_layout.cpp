/*
 * Lays out the settings card and hands its parts to a SettingsScreen component. Row creates and
 * places the widgets of one setting, and BuildSettingsScreen stores references to them in the
 * screen's fields, along with the sprites and text colours for both switch states. No setting is
 * read and no tap handler is attached here.
 */
#include "content/ui/screens.h"

#include "content/art/colour_symbol_art.h"
#include "content/ui/ui_kit.h"
#include "platform/ui/rect_transform.h"
#include "ui/settings_screen.h"

namespace sw {

namespace {

// The card, measured from its top-left corner: the title, three rows and the close button below.
constexpr Vector2 CARD_SIZE{1160, 1440};
// The height equals ROW_HEIGHT, so the switch and the title fill the same band; change them
// together.
constexpr Vector2 SWITCH_SIZE{330, 170};
constexpr float ROW_HEIGHT = 170;
constexpr float FIRST_ROW_TOP = 380;
// Row tops fall at 380, 620 and 860, leaving 70 units between rows of 170.
constexpr float ROW_STEP = 240;
constexpr float INSET = 110;

struct SwitchRow {
  Button* button;
  Text* label;
  UIImage* face;
  UIImage* icon;
};

// One row: the setting's icon in teal, its name, and on the right the switch showing its state.
SwitchRow Row(Transform* card, const std::string& name, const std::string& title, std::shared_ptr<Sprite> icon,
              float top, float titleSize = 72) {
  UIImage* glyph = UiKit::Image(card, name + "Icon", Palette::SECONDARY, std::move(icon));
  UiKit::Rect(glyph)->Place({0.0f, 1.0f}, {150, 150}, {INSET, -(top + 10)});
  glyph->raycastTarget = false;
  Text* t = UiKit::Label(card, name + "Title", title, titleSize, Palette::TEXT_DARK, TextAnchor::MiddleLeft);
  // The title starts 40 units after the 150-wide icon and spans 300 to 720, exactly where the
  // switch begins (1160 - 110 - 330), so a wider title would run under it.
  UiKit::Rect(t)->Place({0.0f, 1.0f}, {420, ROW_HEIGHT}, {INSET + 190, -top});
  t->raycastTarget = false;
  // Built in its on look: Secondary is also the style given to _switchOnSprite.
  Button* b = UiKit::TextButton(card, name + "Button", "On", SWITCH_SIZE, ButtonStyle::Secondary);
  UiKit::Rect(b)->Place({1.0f, 1.0f}, SWITCH_SIZE, {-INSET, -top});
  return {b, b->GetComponentInChildren<Text>(), b->GetComponent<UIImage>(), glyph};
}

}  // namespace

GUIScreen* BuildSettingsScreen(Transform* canvas) {
  GameObject* root = UiKit::ScreenRoot(canvas, "SettingsScreen");
  UIImage* dim = UiKit::Image(root->transform(), "Dim", Palette::OVERLAY);
  UiKit::Rect(dim)->Stretch();
  UIImage* card = UiKit::Card(root->transform(), "Card", CARD_SIZE);
  UiKit::Rect(card)->Place({0.5f, 0.5f}, CARD_SIZE, {0, 60});
  Transform* c = card->transform();

  Text* title = UiKit::Label(c, "Title", "SETTINGS", 110, Palette::TEXT_DARK);
  UiKit::Rect(title)->Place({0.5f, 1.0f}, {900, 160}, {0, -120});

  auto* screen = root->AddComponent<SettingsScreen>();
  SwitchRow sound = Row(c, "Sound", "SOUND", UiKit::IconSprite(IconId::SoundOn), FIRST_ROW_TOP);
  SwitchRow vibration =
      Row(c, "Vibration", "VIBRATION", UiKit::IconSprite(IconId::Vibration), FIRST_ROW_TOP + ROW_STEP);
  // Two lines of a smaller size: the name is longer than the others.
  SwitchRow symbols =
      Row(c, "Symbols", "COLOUR SYMBOLS", ColourSymbolArt::SettingIconSprite(), FIRST_ROW_TOP + 2 * ROW_STEP, 60);
  screen->_soundButton = sound.button->SelfRef(sound.button);
  screen->_soundsLabel = sound.label->SelfRef(sound.label);
  screen->_soundFace = sound.face->SelfRef(sound.face);
  // Only the sound row passes on its icon, because only it has separate on and off pictures.
  screen->_soundIcon = sound.icon->SelfRef(sound.icon);
  screen->_soundOnSprite = UiKit::IconSprite(IconId::SoundOn);
  screen->_soundOffSprite = UiKit::IconSprite(IconId::SoundOff);
  screen->_vibrationButton = vibration.button->SelfRef(vibration.button);
  screen->_vibrationLabel = vibration.label->SelfRef(vibration.label);
  screen->_vibrationFace = vibration.face->SelfRef(vibration.face);
  screen->_symbolsButton = symbols.button->SelfRef(symbols.button);
  screen->_symbolsLabel = symbols.label->SelfRef(symbols.label);
  screen->_symbolsFace = symbols.face->SelfRef(symbols.face);
  screen->_switchOnSprite = UiKit::PillSprite(ButtonStyle::Secondary);
  screen->_switchOffSprite = UiKit::PillSprite(ButtonStyle::Ghost);
  screen->_switchOnTextColor = Palette::TEXT_LIGHT;
  screen->_switchOffTextColor = Palette::TEXT_MUTED;

  // Placed from the card's bottom edge while the rows count from the top. It covers 1130 to 1330,
  // so a fourth row at 1100 would overlap it unless CARD_SIZE grows.
  Button* close = UiKit::TextButton(c, "CloseButton", "CLOSE", {560, 200}, ButtonStyle::Primary);
  UiKit::Rect(close)->Place({0.5f, 0.0f}, {560, 200}, {0, 110});
  screen->_closeButton = close->SelfRef(close);
  return screen;
}

}  // namespace sw
