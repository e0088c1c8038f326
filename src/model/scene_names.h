#pragma once

namespace sw {

/// The scenes the application flow moves between. "General" lives for the whole run; exactly one
/// of the other three is loaded on top of it.
struct SceneNames {
  static constexpr const char* GENERAL = "General";
  static constexpr const char* GAME = "GameScene";
  static constexpr const char* ROOMS = "Rooms";
  static constexpr const char* SHOP = "ShopScene";
};

}  // namespace sw
