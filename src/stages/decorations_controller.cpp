#include "stages/decorations_controller.h"

#include "platform/core/assert.h"
#include "platform/core/log.h"
#include "stages/decoration.h"

namespace sw {

const GeneralDecorationInfo* DecorationsController::GetGeneralInfoById(std::string_view id) const {
  for (const GeneralDecorationInfo& info : _decorationInfos)
    if (info._id == id) return &info;
  return nullptr;
}

Decoration* DecorationsController::CreateDecorationById(std::string_view id) const {
  const GeneralDecorationInfo* info = GetGeneralInfoById(id);
  if (!info || !info->_decorationTemplate) {
    Log::Error("Decorations: no decoration kind with id \"{}\"", id);
    return nullptr;
  }
  GameObject* go = Instantiate(info->_decorationTemplate);
  Decoration* decoration = go ? go->GetComponent<Decoration>() : nullptr;
  // An id can come from a file (a target, a stored spool): that is data, logged above. A template
  // without a decoration is the catalogue's own mistake.
  SW_ASSERT(decoration, "Decorations: the template of \"{}\" carries no decoration", id);
  if (!decoration) {
    if (go) Destroy(go);
    return nullptr;
  }
  return decoration;
}

GameObject* DecorationsController::CreateDecoration(const std::string& id) {
  Decoration* decoration = CreateDecorationById(id);
  return decoration ? decoration->gameObject() : nullptr;
}

}  // namespace sw
