#pragma once
// CPU-side RGBA8 picture: read-back target, icon canvas, PNG in and out.
#include "platform/core/math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sw {

struct Image {
  int width = 0;
  int height = 0;
  /// Rows bottom to top (GL's order), 4 bytes per pixel.
  std::vector<std::uint8_t> rgba;

  Image() = default;
  Image(int w, int h, Color fill = Color::Clear());

  bool Empty() const { return width <= 0 || height <= 0; }
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  std::uint8_t* Row(int y) { return rgba.data() + static_cast<std::size_t>(y) * width * 4; }
  const std::uint8_t* Row(int y) const { return rgba.data() + static_cast<std::size_t>(y) * width * 4; }

  /// Writes top row first, as viewers expect. Returns false (and logs) on failure.
  bool WritePng(const std::string& path) const;
  /// Decodes PNG/JPEG bytes; none when they are not an image.
  static std::optional<Image> Decode(const std::vector<std::uint8_t>& bytes);
};

}  // namespace sw
