#pragma once
// Where a rewarded video is asked for. The names go through to the ad events and to analytics
// unchanged; the ad manager does not interpret them.
namespace sw {

struct ADPlacements {
  /// Result screen: claiming the multiplied level reward.
  static constexpr const char* RESULT = "Result";
  /// The video reward button's fixed amount of soft currency.
  static constexpr const char* SHOP = "Shop";
  /// Chest room: three more keys.
  static constexpr const char* CHEST_ROOM = "Chest_room";
  /// Gift screen: taking the gift.
  static constexpr const char* GIFT_SCREEN = "Gift_screen";
};

}  // namespace sw
