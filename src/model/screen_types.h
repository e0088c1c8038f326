/*
 * Numbers the screens and maps each number to fixed text that can be had at compile time and needs
 * no allocation.
 */
#pragma once
#include <string_view>

namespace sw {

enum class ScreenTypes {
  None = 0,
  Main = 1,
  Game = 2,
  Result = 3,
  Gallery = 4,
  RateUs = 5,
  GDPR = 6,
  Shop = 7,
  Settings = 8,
  ChestRoom = 9,
  Gift = 10,
};

constexpr std::string_view ScreenTypeName(ScreenTypes t) {
  switch (t) {
    case ScreenTypes::None: return "None";
    case ScreenTypes::Main: return "Main";
    case ScreenTypes::Game: return "Game";
    case ScreenTypes::Result: return "Result";
    case ScreenTypes::Gallery: return "Gallery";
    case ScreenTypes::RateUs: return "RateUs";
    case ScreenTypes::GDPR: return "GDPR";
    case ScreenTypes::Shop: return "Shop";
    case ScreenTypes::Settings: return "Settings";
    case ScreenTypes::ChestRoom: return "ChestRoom";
    case ScreenTypes::Gift: return "Gift";
  }
  // Reached only by a value outside the enumerators, such as a cast from 11, which then reads the
  // same as None.
  return "None";
}

}  // namespace sw
