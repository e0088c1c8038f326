#include "platform/render/texture_2d.h"

#include "platform/render/graphics_device.h"

#include <algorithm>
#include <cstring>

namespace sw {

Texture2D::Texture2D(int width, int height)
    : Texture(TextureKind::Texture2D, width, height, FilterMode::Bilinear, WrapMode::Repeat),
      image_(Width(), Height()) {}

Texture2D::Texture2D(Image image)
    : Texture(TextureKind::Texture2D, image.width, image.height, FilterMode::Bilinear, WrapMode::Repeat),
      image_(std::move(image)) {}

void Texture2D::SetPixels(const Image& image) {
  image_ = image;
  if (image.width != Width() || image.height != Height()) SetSize(image.width, image.height);
}

void Texture2D::ReadPixels(GraphicsDevice& device, const RectInt& source, int destX, int destY) {
  // Only the part that fits into our image is worth reading.
  RectInt dest = RectInt::Intersect({destX, destY, source.width, source.height}, {0, 0, Width(), Height()});
  if (dest.Empty()) return;
  RectInt read{source.x + (dest.x - destX), source.y + (dest.y - destY), dest.width, dest.height};
  device.ReadPixels(read, readScratch_);
  const std::size_t rowBytes = static_cast<std::size_t>(dest.width) * 4;
  for (int row = 0; row < dest.height; ++row)
    std::memcpy(image_.Row(dest.y + row) + static_cast<std::size_t>(dest.x) * 4, readScratch_.Row(row), rowBytes);
}

}  // namespace sw
