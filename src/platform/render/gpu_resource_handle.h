#pragma once
// A CPU resource's link to the copy a graphics device made of it on the GPU.
#include <cstdint>
#include <memory>

namespace sw {

class GpuResourceTable;

/// Held by meshes and textures; only a device reads or fills it. The device uploads lazily on the
/// first draw, and the GPU copy is freed (at the device's next pass) when the handle dies or is
/// reset. Either side may die first: a handle outliving its device simply reads as unbound.
/// Single-threaded, like all rendering.
class GpuResourceHandle {
 public:
  GpuResourceHandle() = default;
  // A copied resource owns its own GPU copy, so copies start unbound and assignment keeps ours.
  GpuResourceHandle(const GpuResourceHandle&) noexcept {}
  GpuResourceHandle& operator=(const GpuResourceHandle&) noexcept { return *this; }
  ~GpuResourceHandle() { Reset(); }

  /// Lets the device free the GPU copy; the next draw uploads again.
  void Reset() noexcept;
  /// True while a live device holds a GPU copy.
  bool IsBound() const { return serial_ != 0 && !table_.expired(); }

  /// A content version no resource has had before. Unique across the process, so that an
  /// assigned resource or a reused slot can never look already uploaded.
  static std::uint64_t NewVersion();

 private:
  friend class GpuResourceTable;
  std::weak_ptr<GpuResourceTable> table_;
  // Serial of the owning table: lets the device recognise its own slots without locking table_.
  std::uint64_t serial_ = 0;
  std::uint32_t slot_ = 0;
};

}  // namespace sw
