/*
 * Lists the ids of the decoration infos in the controller's order; an empty catalogue gives [], a
 * missing controller null.
 */
#include "boot/report_decorations.h"

#include "stages/decorations_controller.h"

namespace sw {

nlohmann::json CatalogueReport() {
  DecorationsController* catalogue = DecorationsController::Instance();
  if (!catalogue) return nullptr;
  nlohmann::json ids = nlohmann::json::array();
  for (const GeneralDecorationInfo& info : catalogue->DecorationInfos()) ids.push_back(info.Id());
  return ids;
}

}  // namespace sw
