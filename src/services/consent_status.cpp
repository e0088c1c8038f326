/*
 * Names the consent states as text and reaches the consent record that the current engine holds as
 * a module.
 */
#include "services/consent_status.h"

#include "platform/core/engine.h"

namespace sw {

std::string_view ConsentStateName(ConsentState s) {
  switch (s) {
    case ConsentState::Pending: return "Pending";
    case ConsentState::Stored: return "Stored";
    case ConsentState::Querying: return "Querying";
    case ConsentState::Shown: return "Shown";
    case ConsentState::Accepted: return "Accepted";
    case ConsentState::NotRequired: return "NotRequired";
  }
  // Reached only by a value outside the enumerators.
  return "Pending";
}

ConsentStatus& ConsentStatus::Current() { return Engine::Current().Module<ConsentStatus>(); }

}  // namespace sw
