#pragma once
// What materials sample: a picture on the CPU (Texture2D) or a render target (RenderTexture).
#include "platform/render/gpu_resource_handle.h"

#include <cstdint>

namespace sw {

/// Trilinear also samples smaller copies of a picture (made on upload) where it is seen shrunk, so
/// fine patterns fade evenly instead of shimmering; render textures sample it as Bilinear.
enum class FilterMode : std::uint8_t { Point, Bilinear, Trilinear };
enum class WrapMode : std::uint8_t { Clamp, Repeat };
enum class TextureKind : std::uint8_t { Texture2D, RenderTexture };

class Texture {
 public:
  virtual ~Texture() = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  TextureKind Kind() const { return kind_; }

  FilterMode GetFilterMode() const { return filter_; }
  void SetFilterMode(FilterMode f) { filter_ = f; }
  WrapMode GetWrapMode() const { return wrap_; }
  void SetWrapMode(WrapMode w) { wrap_ = w; }

  /// Changes whenever the GPU copy must be remade; unique across all textures.
  std::uint64_t Version() const { return version_; }
  /// For the graphics device only.
  GpuResourceHandle& GpuHandle() const { return gpu_; }

 protected:
  Texture(TextureKind kind, int width, int height, FilterMode filter, WrapMode wrap);
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);

  void Touch() { version_ = GpuResourceHandle::NewVersion(); }
  void SetSize(int width, int height);

 private:
  TextureKind kind_;
  int width_;
  int height_;
  FilterMode filter_;
  WrapMode wrap_;
  std::uint64_t version_ = GpuResourceHandle::NewVersion();
  mutable GpuResourceHandle gpu_;
};

}  // namespace sw
