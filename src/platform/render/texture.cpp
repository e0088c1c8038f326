/*
 * Keeps the size, sampling modes and version that textures share, storing negative sizes as 0.
 */
#include "platform/render/texture.h"

namespace sw {

Texture::Texture(TextureKind kind, int width, int height, FilterMode filter, WrapMode wrap)
    : kind_(kind), width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), filter_(filter), wrap_(wrap) {}

// The version and GPU handle are not copied: their member initialisers run, so the copy gets a new
// version and its own handle.
Texture::Texture(const Texture& other)
    : kind_(other.kind_), width_(other.width_), height_(other.height_), filter_(other.filter_), wrap_(other.wrap_) {}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  width_ = other.width_;
  height_ = other.height_;
  filter_ = other.filter_;
  wrap_ = other.wrap_;
  Touch();
  return *this;
}

void Texture::SetSize(int width, int height) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  Touch();
}

}  // namespace sw
