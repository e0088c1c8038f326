#pragma once
// The pictures of the chest room and the gift: a wooden chest with gold straps in parts that the
// animator moves on their own (body, lid, lock, the lit inside), a burst of rays and a soft glow
// behind a prize, a sparkle, and the room's backdrop.
#include "platform/render/image.h"

namespace sw::RewardArt {

/// Proportions of the chest's parts, in pixels of the pictures below.
constexpr int BODY_WIDTH = 320, BODY_HEIGHT = 200;
constexpr int LID_WIDTH = 340, LID_HEIGHT = 160;
constexpr int INSIDE_WIDTH = 290, INSIDE_HEIGHT = 110;

Image ChestBody();
Image ChestLid();
Image ChestInside();
/// Twelve gold rays fading out from the centre.
Image Rays(int size);
/// A round glow, white at the centre to nothing at the edge.
Image Glow(int size);
/// A four-pointed twinkle.
Image Sparkle(int size);
/// Deep plum at the top to warm berry at the bottom, a treasure room's light.
Image RoomBackground(int width, int height);
/// A white pill, for 9-slicing with borders of half its height.
Image Pill(int width, int height);
/// A key's empty slot: the key's outline, faint.
Image KeySlot(int size);

}  // namespace sw::RewardArt
