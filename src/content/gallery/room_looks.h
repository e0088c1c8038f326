#pragma once
// The gallery's rooms as authored content: where the spools stand and what the rooms look like.
#include "platform/core/math.h"
#include "platform/core/object.h"

#include <array>

namespace sw::GalleryContent {

/// Spool centres in a room's own space: one on the wall shelf, two on plinths on the floor, so a
/// portrait screen shows all three large with their labels clear of one another.
inline constexpr std::array<Vector3, 3> SLOT_POSITIONS{Vector3{0.0f, 1.8f, -0.85f}, Vector3{-0.95f, 0.25f, 0.25f},
                                                       Vector3{0.95f, 0.25f, 0.25f}};
/// Rooms stand this far apart while one slides in; a room's walls are as wide, so the two meet.
inline constexpr float ROOM_WIDTH = 5.0f;
/// How many looks BuildRoomLook knows.
inline constexpr int LOOK_COUNT = 2;

/// One look of a room under parent: walls, floor, the shelf and plinths under the slots, and
/// the light painted on them. 0: the warm atelier, 1: the cool salon. Returns the look's object.
GameObject* BuildRoomLook(Transform* parent, int look);

}  // namespace sw::GalleryContent
