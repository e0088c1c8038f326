#pragma once
// Named values a draw reads: the storage behind Material and MaterialPropertyBlock.
#include "platform/core/math.h"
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
  void Clear() { entries_.clear(); }
  const std::vector<Entry>& Entries() const { return entries_; }

  void SetColor(int id, const Color& c) { Slot(id, PropertyType::Color).value = c.ToVec4(); }
  void SetFloat(int id, float v) { Slot(id, PropertyType::Float).value = Vector4(v, 0, 0, 0); }
  void SetVector(int id, const Vector4& v) { Slot(id, PropertyType::Vector).value = v; }
  void SetTexture(int id, std::shared_ptr<Texture> t);
  void SetTextureScale(int id, const Vector2& s);
  void SetTextureOffset(int id, const Vector2& o);

 private:
  Entry& Slot(int id, PropertyType type);

  std::vector<Entry> entries_;
};

}  // namespace sw
