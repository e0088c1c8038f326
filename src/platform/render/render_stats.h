#pragma once
// What one frame cost the device, for benchmarks and the frame report.
#include <cstddef>
#include <cstdint>

namespace sw {

struct RenderStats {
  int passes = 0;
  /// Clears of colour or depth (a full-screen clear costs a software rasteriser a pass over
  /// every pixel).
  int clears = 0;
  int drawCalls = 0;
  /// Of those, the ones into the screen (not into a render texture such as an icon's).
  int screenDrawCalls = 0;
  /// Kept pictures copied into the screen (a frame started from its kept background): a picture
  /// on the screen as much as a draw is.
  int colorCopies = 0;
  std::uint64_t triangles = 0;
  int meshUploads = 0;
  int textureUploads = 0;
  /// Vertex, index and texel bytes sent to the GPU, streamed geometry included.
  std::uint64_t uploadedBytes = 0;
};

}  // namespace sw
