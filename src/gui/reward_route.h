#pragma once
// Where a level goes once its reward is claimed.

namespace sw {

/// Shows the chest room when the player holds three keys (or a visit cut short is waiting), the
/// gift screen otherwise. The result screen's "go on" calls it.
void ShowChestRoomOrGift();

}  // namespace sw
