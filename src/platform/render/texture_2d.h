#pragma once
// RGBA8 picture with a CPU copy: edit it, then Apply() to have the device upload it.
#include "platform/render/image.h"
#include "platform/render/rect_int.h"
#include "platform/render/texture.h"

#include <cstddef>
#include <functional>

namespace sw {

class GraphicsDevice;

/// How the GPU copy stores the pixels. The CPU copy is always RGBA8.
enum class TextureStorage : std::uint8_t {
  Rgba,
  /// White pictures with their coverage in alpha (a glyph atlas): only alpha goes to the GPU,
  /// a quarter of the memory, and samples still read as white with that alpha.
  WhiteAlpha,
};

class Texture2D final : public Texture {
 public:
  /// Transparent black, bilinear, repeating.
  Texture2D(int width, int height);
  explicit Texture2D(Image image);
  Texture2D(const Texture2D& other);
  Texture2D& operator=(const Texture2D& other);
  ~Texture2D() override;

  /// The CPU pixels (brought back from the GPU copy first when they were freed, see SetGpuOnly).
  const Image& GetImage() const;
  Color GetPixel(int x, int y) const { return GetImage().GetPixel(x, y); }
  /// CPU only until Apply().
  void SetPixel(int x, int y, const Color& c);
  /// Takes the image's size and pixels; CPU only until Apply().
  void SetPixels(const Image& image);

  /// Copies `source` (pixels of the device's current target, origin bottom-left) into the CPU
  /// image with its lower-left corner at (destX, destY); parts outside either are skipped.
  /// CPU only until Apply().
  void ReadPixels(GraphicsDevice& device, const RectInt& source, int destX = 0, int destY = 0);

  /// Marks the CPU pixels as the new content; the device uploads them before the next draw
  /// that samples this texture. (The very first use uploads whatever the CPU image holds.)
  void Apply();

  /// For pictures that are only drawn. A GL device uploads them a few a frame ahead of their first
  /// draw (UploadAhead), so no single frame pays for many, and then frees the CPU pixels: the GPU
  /// holds the only copy. Reads and edits bring the pixels back from it first, and a device that
  /// goes away gives them back before it frees its copy, so nothing is lost.
  void SetGpuOnly(bool gpuOnly);
  bool GpuOnly() const { return gpuOnly_; }
  /// False while the only copy of the pixels is on the GPU.
  bool HoldsPixels() const { return !pixelsOnGpu_; }

  TextureStorage Storage() const { return storage_; }
  /// See TextureStorage; the pixels must suit it (WhiteAlpha: white wherever alpha is not 0).
  void SetStorage(TextureStorage storage);

  // ---- For graphics devices --------------------------------------------------------------------
  /// The pixels to upload (brought back first when they were freed).
  const Image& PixelsForUpload() const { return GetImage(); }
  /// Called once the GPU copy holds the current pixels: a GPU-only picture frees its CPU copy.
  /// Returns true when it did (the device then holds the only copy and must give it back).
  bool Uploaded() const;
  /// A device about to free its GPU copy hands the pixels back.
  void TakeBackPixels(Image pixels) const;
  /// Takes the oldest GPU-only picture still waiting for its upload ahead of first draw off the
  /// queue and hands it to `upload` (under the queue's lock, so it cannot die meanwhile on a
  /// loading thread). False when none waits.
  static bool UploadNextQueued(const std::function<void(const Texture2D&)>& upload);
  static std::size_t UploadQueueLength();

 private:
  void BringBackPixels() const;
  void Enqueue() const;
  void Dequeue() const;

  mutable Image image_;
  bool gpuOnly_ = false;
  TextureStorage storage_ = TextureStorage::Rgba;
  mutable bool pixelsOnGpu_ = false;
  mutable bool queued_ = false;
};

}  // namespace sw
