/*
 * Reads overrides back from the block's sheet, handing the caller's fallback back both when the id
 * is missing and when its entry holds another type than the one asked for.
 */
#include "platform/render/material_property_block.h"

namespace sw {

Color MaterialPropertyBlock::GetColor(std::string_view property, const Color& fallback) const {
  const PropertySheet::Entry* e = sheet_.Find(Shader::PropertyToID(property));
  if (!e || e->type != PropertyType::Color) return fallback;
  return {e->value.x, e->value.y, e->value.z, e->value.w};
}

float MaterialPropertyBlock::GetFloat(std::string_view property, float fallback) const {
  const PropertySheet::Entry* e = sheet_.Find(Shader::PropertyToID(property));
  return e && e->type == PropertyType::Float ? e->value.x : fallback;
}

}  // namespace sw
