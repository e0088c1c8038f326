/*
 * Forwards setup and teardown to each thread-guide component; teardown walks the list the same way
 * round, not in reverse.
 */
#include "coil/thread_controller.h"

#include "coil/icoil_component.h"

namespace sw {

void ThreadController::Initialize() {
  for (IThreadControllerComponent* c : GetComponents<IThreadControllerComponent>()) c->Initialize();
}

void ThreadController::Deinitialize() {
  for (IThreadControllerComponent* c : GetComponents<IThreadControllerComponent>()) c->Deinitialize();
}

}  // namespace sw
