/*
 * Entering the stage initialises the thread movement and leaving deinitialises it, each after the
 * base class's own step.
 */
#include "coil/gameplay_stage_twist.h"

#include "coil/thread_movement.h"

namespace sw {

void GameplayStageTwist::OnStateEnter() {
  GameplayStageBase::OnStateEnter();
  if (ThreadMovement* m = _threadMovement.Get()) m->Initialize();
}

void GameplayStageTwist::OnStateExit() {
  GameplayStageBase::OnStateExit();
  if (ThreadMovement* m = _threadMovement.Get()) m->Deinitialize();
}

}  // namespace sw
