#include "content/decorations/decoration_catalogue.h"

#include "content/art/model_icon.h"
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
    auto icon = std::make_shared<Sprite>();
    icon->texture = SmoothTexture(RenderModelIcon(info._decorationTemplate, iconSize));
    icon->rect = Rect{0, 0, static_cast<float>(iconSize), static_cast<float>(iconSize)};
    info._guiIcon = std::move(icon);
    infos.push_back(std::move(info));
  }
  return infos;
}

DecorationsController* BuildDecorationCatalogue() {
  auto* controller = GameObject::Create("DecorationsController")->AddComponent<DecorationsController>();
  controller->_decorationInfos = Catalogue();
  return controller;
}

}  // namespace sw::DecorationContent
