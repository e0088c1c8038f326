#pragma once
// Named values a draw reads: the storage behind Material and MaterialPropertyBlock.
#include "platform/core/math.h"
#include "platform/render/gpu_resource_handle.h"
#include "platform/render/shader.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sw {

class Texture;

class PropertySheet {
 public:
  enum Parts : std::uint8_t { TEXTURE = 1, SCALE_OFFSET = 2 };
  struct Entry {
    int id;
    PropertyType type;
    /// For texture entries, which of texture and scale/offset were set (a property block may
    /// override only one of them).
    std::uint8_t parts;
    /// Colour; float in x; vector; texture scale (xy) and offset (zw).
    Vector4 value;
    std::shared_ptr<Texture> texture;
  };

  const Entry* Find(int id) const {
    for (const Entry& e : entries_)
      if (e.id == id) return &e;
    return nullptr;
  }
  bool Has(int id) const { return Find(id) != nullptr; }
  bool Empty() const { return entries_.empty(); }
  void Clear() {
    if (!entries_.empty()) Touch();
    entries_.clear();
  }
  const std::vector<Entry>& Entries() const { return entries_; }

  void SetColor(int id, const Color& c) { Put(Slot(id, PropertyType::Color).value, c.ToVec4()); }
  void SetFloat(int id, float v) { Put(Slot(id, PropertyType::Float).value, Vector4(v, 0, 0, 0)); }
  void SetVector(int id, const Vector4& v) { Put(Slot(id, PropertyType::Vector).value, v); }
  void SetTexture(int id, std::shared_ptr<Texture> t);
  void SetTextureScale(int id, const Vector2& s);
  void SetTextureOffset(int id, const Vector2& o);

  /// A number no sheet has had before, new whenever a value changes (setting a value it already
  /// holds leaves it), kept by copies: whoever keeps what a draw made can tell it is still good.
  std::uint64_t Version() const { return version_; }
  /// Marks a change made outside the sheet's own setters (the owner's state beside it).
  void Touch() { version_ = GpuResourceHandle::NewVersion(); }

 private:
  Entry& Slot(int id, PropertyType type);
  void Put(Vector4& slot, const Vector4& v) {
    if (slot == v) return;
    slot = v;
    Touch();
  }

  std::vector<Entry> entries_;
  std::uint64_t version_ = GpuResourceHandle::NewVersion();
};

}  // namespace sw
