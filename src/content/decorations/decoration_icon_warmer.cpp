#include "content/decorations/decoration_icon_warmer.h"

#include "coil/coil.h"
#include "content/decorations/decoration_kinds.h"
#include "core/game_controller.h"
#include "platform/components/renderers.h"
#include "platform/core/scene_manager.h"
#include "stages/decoration_targets.h"
#include "stages/decorations_controller.h"

namespace sw {

void DecorationIconWarmer::Update() {
  DecorationsController* catalogue = _catalogue.Get();
  GraphicsDevice* device = SceneRenderer::Device();
  if (!catalogue || !device || device->Backend() == GraphicsBackend::Null) return;
  // A frame that loads a scene has enough to do; the icons can wait for the next.
  if (SceneManager::IsChangingScenes()) return;
  GameController* gc = GameController::Instance();
  const std::vector<DecorationInfo>* targets = TargetDecorationsOf(gc ? gc->GetCoil() : nullptr);
  if (!targets) return;
  // A handful of decorations against a dozen kinds: looked up afresh each frame, it allocates
  // nothing and follows a target that changes (a new level, a replay) without being told.
  for (const DecorationInfo& d : *targets) {
    const GeneralDecorationInfo* info = catalogue->GetGeneralInfoById(d._id);
    if (!info || info->IconDrawn()) continue;
    if (modelBuilt_ != info->_id) {
      for (const DecorationKind& kind : DecorationContent::Kinds())
        if (kind.id == info->_id) DecorationContent::Model(kind);
      modelBuilt_ = info->_id;
    } else {
      info->GuiIcon();
    }
    return;
  }
}

}  // namespace sw
