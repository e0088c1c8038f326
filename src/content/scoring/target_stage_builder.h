#pragma once
// The game scene's scoring pieces: the target coil with its own camera and the creator of the
// target pictures, and the wiring of the progress measure and the level's result.
namespace sw {

class Coil;
class GameController;
class TargetCoilCreater;

/// The target coil, far from the player's and on the "TargetCoil" layer, the camera that frames
/// it for the pictures, and the picture creator.
TargetCoilCreater* BuildTargetStage();
/// Hands the game controller the coil's progress measure, the picture creator and the sinks of
/// the level's result.
void WireScoring(GameController& gc, Coil& coil, TargetCoilCreater& creater);

}  // namespace sw
