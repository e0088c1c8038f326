#pragma once
// The level HUD on the game screen: the stage indicators under the level number, the target
// picture in a card at the top left with its next button, and the chest keys sliding in at the
// top right when their count changes.
namespace sw {

class Transform;

void BuildLevelHud(Transform* screenRoot);

}  // namespace sw
