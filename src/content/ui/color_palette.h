#pragma once
// The colour stage's palette on the game screen: a row of round swatches under the coil, above
// the finish button.
namespace sw {

class GUIColorsController;
class Transform;

GUIColorsController* BuildColorPalette(Transform* screenRoot);

}  // namespace sw
