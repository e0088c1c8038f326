#include "content/decorations/decoration_icon_warmer.h"

#include "content/decorations/decoration_kinds.h"
#include "platform/components/renderers.h"
#include "platform/core/scene_manager.h"
#include "stages/decorations_controller.h"

namespace sw {

void DecorationIconWarmer::Update() {
  DecorationsController* catalogue = _catalogue.Get();
  GraphicsDevice* device = SceneRenderer::Device();
  if (!catalogue || !device || device->Backend() == GraphicsBackend::Null) return;
  // A frame that loads a scene has enough to do; the icons can wait for the next.
  if (SceneManager::IsChangingScenes()) return;
  const std::vector<GeneralDecorationInfo>& infos = catalogue->DecorationInfos();
  while (next_ < 2 * infos.size()) {
    const GeneralDecorationInfo& info = infos[next_ / 2];
    const bool modelStep = next_ % 2 == 0;
    ++next_;
    if (info.IconDrawn()) continue;
    if (modelStep) {
      for (const DecorationKind& kind : DecorationContent::Kinds())
        if (kind.id == info._id) DecorationContent::Model(kind);
    } else {
      info.GuiIcon();
    }
    return;
  }
  SetEnabled(false);
}

}  // namespace sw
