#pragma once
// The pictures of the house video, drawn by code like the rest of the game's art.
#include "platform/render/image.h"

namespace sw::HouseVideoArt {

/// The clip's backdrop: deep plum at the top to a warm rose at the bottom.
Image Backdrop(int width, int height);
/// Soft cream rays from the centre, fading outwards; turned slowly behind the spool.
Image Sunburst(int size, int rays);
/// A round glow, brightest in the middle.
Image Glow(int size);
/// An even ring for the countdown, white on transparent (tinted by the UI).
Image CountdownRing(int size, float thicknessRatio);
/// A four-pointed sparkle.
Image Sparkle(int size);
/// A white pill exactly width x height, for 9-slicing (the borders are half the height).
Image Pill(int width, int height);

}  // namespace sw::HouseVideoArt
