#pragma once
// RGBA8 picture with a CPU copy: edit it, then Apply() to have the device upload it.
#include "platform/render/image.h"
#include "platform/render/rect_int.h"
#include "platform/render/texture.h"

namespace sw {

class GraphicsDevice;

class Texture2D final : public Texture {
 public:
  /// Transparent black, bilinear, repeating.
  Texture2D(int width, int height);
  explicit Texture2D(Image image);
  Texture2D(const Texture2D&) = default;
  Texture2D& operator=(const Texture2D&) = default;

  const Image& GetImage() const { return image_; }
  Color GetPixel(int x, int y) const { return image_.GetPixel(x, y); }
  /// CPU only until Apply().
  void SetPixel(int x, int y, const Color& c) { image_.SetPixel(x, y, c); }
  /// Takes the image's size and pixels; CPU only until Apply().
  void SetPixels(const Image& image);

  /// Copies `source` (pixels of the device's current target, origin bottom-left) into the CPU
  /// image with its lower-left corner at (destX, destY); parts outside either are skipped.
  /// CPU only until Apply().
  void ReadPixels(GraphicsDevice& device, const RectInt& source, int destX = 0, int destY = 0);

  /// Marks the CPU pixels as the new content; the device uploads them before the next draw
  /// that samples this texture. (The very first use uploads whatever the CPU image holds.)
  void Apply() { Touch(); }

 private:
  Image image_;
  Image readScratch_;
};

}  // namespace sw
