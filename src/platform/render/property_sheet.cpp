/*
 * Each setter asks Slot for the id's entry, which Slot adds or retypes as needed, then compares
 * before storing, so the version moves for a real change and stays put when the same value is set
 * again.
 */
#include "platform/render/property_sheet.h"

#include "platform/render/texture.h"

namespace sw {

PropertySheet::Entry& PropertySheet::Slot(int id, PropertyType type) {
  for (Entry& e : entries_) {
    if (e.id != id) continue;
    // A name used with a new type takes that type; a texture's leftovers would only mislead.
    if (e.type != type) {
      e = Entry{id, type, 0, Vector4(1, 1, 0, 0), nullptr};
      Touch();
    }
    return e;
  }
  Touch();
  return entries_.emplace_back(
      Entry{id, type, 0, type == PropertyType::Texture ? Vector4(1, 1, 0, 0) : Vector4(0), nullptr});
}

void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> t) {
  Entry& e = Slot(id, PropertyType::Texture);
  if (e.texture != t || !(e.parts & TEXTURE)) Touch();
  e.texture = std::move(t);
  e.parts |= TEXTURE;
}

void PropertySheet::SetTextureScale(int id, const Vector2& s) {
  Entry& e = Slot(id, PropertyType::Texture);
  // The flag test is needed beside the numbers: after SetTexture alone, setting scale (1, 1)
  // changes no value but still turns SCALE_OFFSET on.
  if (e.value.x != s.x || e.value.y != s.y || !(e.parts & SCALE_OFFSET)) Touch();
  e.value.x = s.x;
  e.value.y = s.y;
  e.parts |= SCALE_OFFSET;
}

void PropertySheet::SetTextureOffset(int id, const Vector2& o) {
  Entry& e = Slot(id, PropertyType::Texture);
  if (e.value.z != o.x || e.value.w != o.y || !(e.parts & SCALE_OFFSET)) Touch();
  e.value.z = o.x;
  e.value.w = o.y;
  e.parts |= SCALE_OFFSET;
}

}  // namespace sw
