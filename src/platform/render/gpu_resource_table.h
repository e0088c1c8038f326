#pragma once
// Device-side registry of GPU copies, shared by every backend (the null one only counts).
#include "platform/render/gpu_resource_handle.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace sw {

class Texture2D;
struct Image;

enum class GpuResourceKind : std::uint8_t { Mesh, Texture, RenderTarget };

/// What a device remembers about one uploaded resource. The meaning of `objects` and `state`
/// belongs to the backend (buffer, texture and framebuffer names; attribute or sampler state).
struct GpuSlot {
  GpuResourceKind kind = GpuResourceKind::Mesh;
  bool live = false;
  /// Resource version the GPU copy was made from; 0 before the first upload.
  std::uint64_t version = 0;
  std::uint32_t objects[3] = {0, 0, 0};
  /// Bytes allocated in objects[0] and objects[1] when those are buffers.
  std::size_t capacity[2] = {0, 0};
  std::uint32_t count = 0;
  std::uint32_t state = 0;
  int width = 0;
  int height = 0;
  /// The picture whose only copy of its pixels this is (a GPU-only one): the device gives them
  /// back before it frees the slot while the picture lives.
  const Texture2D* pixelsOf = nullptr;
};

class GpuResourceTable {
 public:
  static std::shared_ptr<GpuResourceTable> Create();
  GpuResourceTable(const GpuResourceTable&) = delete;
  GpuResourceTable& operator=(const GpuResourceTable&) = delete;

  /// The slot of `handle` here; a fresh, zeroed one when the handle has none in this table (a
  /// binding to another live table is released there first). The reference stays valid until the
  /// slot is released.
  GpuSlot& Acquire(GpuResourceHandle& handle, GpuResourceKind kind);
  /// The handle's slot here, or null.
  GpuSlot* Find(const GpuResourceHandle& handle);

  /// Hands every slot released since the last call to `free` (which deletes its objects), then
  /// makes the slot reusable.
  template <class F>
  void CollectReleased(F&& free) {
    for (std::uint32_t i : released_) {
      free(slots_[i]);
      slots_[i] = GpuSlot{};
      free_.push_back(i);
    }
    released_.clear();
  }
  template <class F>
  void ForEachLive(F&& f) {
    for (GpuSlot& s : slots_)
      if (s.live) f(s);
  }
  std::size_t LiveCount() const;

  /// How the owning device reads a texture slot's pixels back (RGBA8, rows bottom to top).
  using PixelReader = std::function<bool(const GpuSlot& slot, Image& out)>;
  void SetPixelReader(PixelReader reader) { reader_ = std::move(reader); }
  /// The pixels of the GPU copy `handle` is bound to, when it was made from `version`; false when
  /// no live device holds such a copy or it cannot be read.
  static bool ReadBack(const GpuResourceHandle& handle, std::uint64_t version, Image& out);

 private:
  friend class GpuResourceHandle;
  GpuResourceTable();
  void Release(std::uint32_t slot);

  std::weak_ptr<GpuResourceTable> self_;
  std::uint64_t serial_;
  std::deque<GpuSlot> slots_;  // a deque keeps references stable while new slots are added
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> released_;
  PixelReader reader_;
};

}  // namespace sw
