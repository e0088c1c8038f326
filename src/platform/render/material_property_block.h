#pragma once
// Per-draw overrides on top of a shared material: one renderer's colour without a new material.
#include "platform/render/property_sheet.h"

#include <memory>
#include <string_view>

namespace sw {

class Texture;

/// A value set here wins over the material's for the draws that carry this block. A texture
/// override may replace only the texture or only its offset/scale; the rest comes from the
/// material.
class MaterialPropertyBlock {
 public:
  void SetColor(std::string_view property, const Color& c) { sheet_.SetColor(Shader::PropertyToID(property), c); }
  void SetColor(int id, const Color& c) { sheet_.SetColor(id, c); }
  void SetFloat(std::string_view property, float v) { sheet_.SetFloat(Shader::PropertyToID(property), v); }
  void SetFloat(int id, float v) { sheet_.SetFloat(id, v); }
  void SetVector(std::string_view property, const Vector4& v) { sheet_.SetVector(Shader::PropertyToID(property), v); }
  void SetVector(int id, const Vector4& v) { sheet_.SetVector(id, v); }
  void SetTexture(std::string_view property, std::shared_ptr<Texture> t) {
    sheet_.SetTexture(Shader::PropertyToID(property), std::move(t));
  }
  void SetTexture(int id, std::shared_ptr<Texture> t) { sheet_.SetTexture(id, std::move(t)); }
  void SetTextureOffset(std::string_view property, const Vector2& o) {
    sheet_.SetTextureOffset(Shader::PropertyToID(property), o);
  }
  void SetTextureScale(std::string_view property, const Vector2& s) {
    sheet_.SetTextureScale(Shader::PropertyToID(property), s);
  }

  /// The overridden colour, or `fallback` when this block does not set one.
  Color GetColor(std::string_view property, const Color& fallback = Color::Clear()) const;
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  bool HasProperty(std::string_view property) const { return sheet_.Has(Shader::PropertyToID(property)); }
  bool IsEmpty() const { return sheet_.Empty(); }
  void Clear() { sheet_.Clear(); }
  /// As Material::Version, for the block's values.
  std::uint64_t Version() const { return sheet_.Version(); }

  const PropertySheet& Properties() const { return sheet_; }

 private:
  PropertySheet sheet_;
};

}  // namespace sw
