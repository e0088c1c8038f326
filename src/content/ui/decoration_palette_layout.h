#pragma once

namespace sw {

class GUIDecalsController;
class Transform;

/// The decal row of the game screen: a soft band above the finish button with one card per
/// decoration kind, each with its icon, a count badge and its own drag hint.
GUIDecalsController* BuildDecalPalette(Transform* screen);
/// The colour stage's "swipe to paint" hint and the decoration stage's hint over the decal row,
/// with the shipped delays.
void BuildStageHints(Transform* screen, GUIDecalsController* decals);

}  // namespace sw
