#pragma once
#include "platform/core/object.h"

namespace sw {

/// Settles consent at launch, then loads the general scene as the only scene. Until the consent
/// check itself lands, every launch goes straight on.
class GDPRController : public Component {
 public:
  void StartGame();

 protected:
  void Start() override { StartGame(); }
};

}  // namespace sw
