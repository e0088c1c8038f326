/*
 * Gets the attribution instance for the configured key and connects it unless null.
 */
#include "analytics/attribution_manager.h"

#include "platform/services/services.h"

namespace sw {

void AttributionManager::Connect() {
  _instance = Services::Attribution().GetInstance(_apiKey);
  if (_instance) _instance->Connect();
}

}  // namespace sw
