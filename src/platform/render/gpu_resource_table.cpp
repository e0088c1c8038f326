/*
 * Keeps the slots that tie CPU resources to their GPU copies. Acquire binds a handle to a slot,
 * and the handle's Reset passes that slot to Release. It then waits in released_ until
 * CollectReleased has let the device delete its objects and moves it to free_ for reuse.
 */
#include "platform/render/gpu_resource_table.h"

#include "platform/core/assert.h"

#include <atomic>

namespace sw {

namespace {
std::uint64_t NextSerial() {
  static std::atomic<std::uint64_t> serial{0};
  // Serials start at 1, so an unbound handle, whose serial is 0, matches no table.
  return serial.fetch_add(1, std::memory_order_relaxed) + 1;
}
}  // namespace

GpuResourceTable::GpuResourceTable() : serial_(NextSerial()) {}

std::shared_ptr<GpuResourceTable> GpuResourceTable::Create() {
  std::shared_ptr<GpuResourceTable> table(new GpuResourceTable());
  // A weak reference, so the table does not keep itself alive; Acquire copies it into handles.
  table->self_ = table;
  return table;
}

GpuSlot& GpuResourceTable::Acquire(GpuResourceHandle& handle, GpuResourceKind kind) {
  if (handle.serial_ == serial_) return slots_[handle.slot_];
  handle.Reset();
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  GpuSlot& slot = slots_[index];
  slot = GpuSlot{};
  slot.kind = kind;
  slot.live = true;
  handle.table_ = self_;
  handle.serial_ = serial_;
  handle.slot_ = index;
  return slot;
}

GpuSlot* GpuResourceTable::Find(const GpuResourceHandle& handle) {
  return handle.serial_ == serial_ ? &slots_[handle.slot_] : nullptr;
}

std::size_t GpuResourceTable::LiveCount() const {
  std::size_t n = 0;
  for (const GpuSlot& s : slots_) n += s.live ? 1 : 0;
  return n;
}

bool GpuResourceTable::ReadBack(const GpuResourceHandle& handle, std::uint64_t version, Image& out) {
  std::shared_ptr<GpuResourceTable> table = handle.table_.lock();
  if (!table || !table->reader_) return false;
  GpuSlot* slot = table->Find(handle);
  if (!slot || !slot->live || slot->kind != GpuResourceKind::Texture || slot->version != version) return false;
  if (!table->reader_(*slot, out)) return false;
  // The pixels now exist in out too, so this slot is no longer their only copy.
  slot->pixelsOf = nullptr;
  return true;
}

void GpuResourceTable::Release(std::uint32_t slot) {
  SW_ASSERT(slot < slots_.size() && slots_[slot].live, "GpuResourceTable: slot {} released twice or never taken", slot);
  if (slot >= slots_.size() || !slots_[slot].live) return;
  slots_[slot].live = false;
  // Not put in free_ yet: reuse would overwrite the object names the device still has to delete.
  released_.push_back(slot);
}

}  // namespace sw
