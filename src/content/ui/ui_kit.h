#pragma once
// The game's look, in one place: every screen is built from these pieces so that buttons, labels
// and panels share one palette, one font and one set of shapes.
#include "content/art/art.h"
#include "content/art/palette.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <memory>
#include <string>

namespace sw {

enum class ButtonStyle { Primary, Secondary, Round, Ghost };

namespace UiKit {

/// The layout rectangle of a UI object (made by CreateUIObject or the pieces below).
RectTransform* Rect(GameObject* go);
inline RectTransform* Rect(Component* c) { return Rect(c->gameObject()); }

/// A full-screen screen object under the canvas (inactive screens are hidden by the manager).
GameObject* ScreenRoot(Transform* canvas, const std::string& name);
/// A solid or sprite image stretched or placed by the caller.
UIImage* Image(Transform* parent, const std::string& name, Color color, std::shared_ptr<Sprite> sprite = nullptr);
Text* Label(Transform* parent, const std::string& name, const std::string& text, float fontSize, Color color,
            TextAnchor anchor = TextAnchor::MiddleCenter);
/// A pill button with a label (and an optional icon on its left).
Button* TextButton(Transform* parent, const std::string& name, const std::string& label, Vector2 size,
                   ButtonStyle style = ButtonStyle::Primary);
/// A round button with an icon; an optional caption under it.
Button* IconButton(Transform* parent, const std::string& name, IconId icon, float diameter,
                   ButtonStyle style = ButtonStyle::Round, const std::string& caption = "");
/// The face of a pill button of that style (for a control that changes its look, like a switch).
std::shared_ptr<Sprite> PillSprite(ButtonStyle style);
/// A white rounded card.
UIImage* Card(Transform* parent, const std::string& name, Vector2 size);
std::shared_ptr<Sprite> IconSprite(IconId icon);
/// The full-colour version of a collectible icon (star, coin, key, hand).
std::shared_ptr<Sprite> ColorIconSprite(IconId icon);
/// A soft vertical gradient for screens that hide the 3D scene.
std::shared_ptr<Sprite> BackgroundSprite();

}  // namespace UiKit

}  // namespace sw
