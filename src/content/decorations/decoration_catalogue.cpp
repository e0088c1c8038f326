/*
 * Turns the authored decoration kinds into catalogue entries and puts them on a controller object,
 * beside a warmer that holds a reference back to that controller. An entry carries a template and
 * a function that renders its icon when called, so filling the catalogue draws nothing by itself.
 */
#include "content/decorations/decoration_catalogue.h"

#include "content/art/model_icon.h"
#include "content/decorations/decoration_icon_warmer.h"
#include "content/decorations/decoration_kinds.h"
#include "content/primitives.h"
#include "platform/render/texture_2d.h"
#include "stages/decorations_controller.h"

namespace sw::DecorationContent {

std::vector<GeneralDecorationInfo> Catalogue(int iconSize) {
  std::vector<GeneralDecorationInfo> infos;
  for (const DecorationKind& kind : Kinds()) {
    GeneralDecorationInfo info;
    info._id = kind.id;
    info._decorationTemplate = Template(kind);
    // The closure keeps its own copies of the template and the size, since info is moved into the
    // list and iconSize ends with this call.
    info._iconSource = [model = info._decorationTemplate, iconSize] {
      auto icon = std::make_shared<Sprite>();
      icon->texture = SmoothTexture(RenderModelIcon(model, iconSize));
      icon->rect = Rect{0, 0, static_cast<float>(iconSize), static_cast<float>(iconSize)};
      return icon;
    };
    infos.push_back(std::move(info));
  }
  return infos;
}

DecorationsController* BuildDecorationCatalogue() {
  GameObject* go = GameObject::Create("DecorationsController");
  auto* controller = go->AddComponent<DecorationsController>();
  controller->_decorationInfos = Catalogue();
  go->AddComponent<DecorationIconWarmer>()->_catalogue = controller->SelfRef(controller);
  return controller;
}

}  // namespace sw::DecorationContent
