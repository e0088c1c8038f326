#pragma once
// The twist stage's pieces of the game scene: the thread source, the thread guide with its
// raycaster, thread materials and movement, and the stage object under the gameplay controller.
namespace sw {

class Camera;
class Coil;
class ThreadController;
class ThreadMovement;
class Transform;

struct TwistStageParts {
  ThreadController* controller = nullptr;
  ThreadMovement* movement = nullptr;
};

/// Builds the thread source and guide over the coil, aimed through the game camera.
TwistStageParts BuildTwistStage(Coil& coil, Camera& camera);
/// The twist stage under the gameplay controller's object.
void AttachTwistStage(Transform* stages, const TwistStageParts& parts);

}  // namespace sw
