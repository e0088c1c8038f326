#include "platform/render/gpu_resource_handle.h"

#include "platform/render/gpu_resource_table.h"

#include <atomic>

namespace sw {

std::uint64_t GpuResourceHandle::NewVersion() {
  // Atomic so that content may be built on a loading thread; drawing stays on the render thread.
  static std::atomic<std::uint64_t> version{0};
  return version.fetch_add(1, std::memory_order_relaxed) + 1;
}

void GpuResourceHandle::Reset() noexcept {
  if (serial_ == 0) return;
  if (auto table = table_.lock()) table->Release(slot_);
  table_.reset();
  serial_ = 0;
  slot_ = 0;
}

}  // namespace sw
