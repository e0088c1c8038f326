#pragma once
// A shader plus its named values. Copy a material to make an instance of it.
#include "platform/render/property_sheet.h"
#include "platform/render/shader.h"

#include <memory>
#include <string>
#include <string_view>

namespace sw {

class Texture;

/// Starts with the shader's defaults ("_Color" white, textures unset with scale 1 and offset 0,
/// floats 0). Getters return the stored value, or zero (scale: one) for a name never set.
/// Renderers share one material through std::shared_ptr<Material>; per-renderer differences
/// belong in a MaterialPropertyBlock.
class Material {
 public:
  /// An unknown name logs an error and falls back to "Unlit".
  explicit Material(std::string_view shaderName = "Standard");
  explicit Material(const Shader& shader);

  std::string name;

  const Shader& GetShader() const { return *shader_; }
  /// Keeps every value already set and adds the new shader's defaults for the rest.
  void SetShader(const Shader& shader);
  /// True when the shader declares the property.
  bool HasProperty(std::string_view property) const { return shader_->HasProperty(Shader::PropertyToID(property)); }
  bool HasProperty(int id) const { return shader_->HasProperty(id); }

  // Name overloads look the id up each call; keep an id from Shader::PropertyToID in hot paths.
  void SetColor(std::string_view property, const Color& c) { SetColor(Shader::PropertyToID(property), c); }
  void SetColor(int id, const Color& c) { sheet_.SetColor(id, c); }
  Color GetColor(std::string_view property) const { return GetColor(Shader::PropertyToID(property)); }
  Color GetColor(int id) const;
  void SetFloat(std::string_view property, float v) { SetFloat(Shader::PropertyToID(property), v); }
  void SetFloat(int id, float v) { sheet_.SetFloat(id, v); }
  float GetFloat(std::string_view property) const { return GetFloat(Shader::PropertyToID(property)); }
  float GetFloat(int id) const;
  void SetVector(std::string_view property, const Vector4& v) { SetVector(Shader::PropertyToID(property), v); }
  void SetVector(int id, const Vector4& v) { sheet_.SetVector(id, v); }
  Vector4 GetVector(std::string_view property) const { return GetVector(Shader::PropertyToID(property)); }
  Vector4 GetVector(int id) const;

  void SetTexture(std::string_view property, std::shared_ptr<Texture> t) {
    SetTexture(Shader::PropertyToID(property), std::move(t));
  }
  void SetTexture(int id, std::shared_ptr<Texture> t) { sheet_.SetTexture(id, std::move(t)); }
  const std::shared_ptr<Texture>& GetTexture(std::string_view property) const {
    return GetTexture(Shader::PropertyToID(property));
  }
  const std::shared_ptr<Texture>& GetTexture(int id) const;
  void SetTextureOffset(std::string_view property, const Vector2& o) {
    SetTextureOffset(Shader::PropertyToID(property), o);
  }
  void SetTextureOffset(int id, const Vector2& o) { sheet_.SetTextureOffset(id, o); }
  Vector2 GetTextureOffset(std::string_view property) const { return GetTextureOffset(Shader::PropertyToID(property)); }
  Vector2 GetTextureOffset(int id) const;
  void SetTextureScale(std::string_view property, const Vector2& s) {
    SetTextureScale(Shader::PropertyToID(property), s);
  }
  void SetTextureScale(int id, const Vector2& s) { sheet_.SetTextureScale(id, s); }
  Vector2 GetTextureScale(std::string_view property) const { return GetTextureScale(Shader::PropertyToID(property)); }
  Vector2 GetTextureScale(int id) const;

  BlendMode GetBlendMode() const { return blend_; }
  /// Also moves the material to the matching default queue (opaque or transparent).
  void SetBlendMode(BlendMode b);
  CullMode GetCullMode() const { return cull_; }
  void SetCullMode(CullMode c) {
    if (c != cull_) sheet_.Touch();
    cull_ = c;
  }
  int RenderQueue() const { return queue_; }
  void SetRenderQueue(int queue) {
    if (queue != queue_) sheet_.Touch();
    queue_ = queue;
  }
  bool IsTransparent() const { return queue_ >= Shader::TRANSPARENT_QUEUE; }
  /// In a background queue (below Shader::OPAQUE_QUEUE): drawn first, without depth writes.
  bool IsBackground() const { return queue_ < Shader::OPAQUE_QUEUE; }
  /// Changes whenever anything that changes how the material draws changes (its values, shader,
  /// blend, cull or queue), to a number no material has had before; a copy starts with its
  /// original's. Textures are the textures' own: see Texture::Version.
  std::uint64_t Version() const { return sheet_.Version(); }

  const PropertySheet& Properties() const { return sheet_; }

 private:
  void AddDefaults();

  const Shader* shader_;
  PropertySheet sheet_;
  BlendMode blend_;
  CullMode cull_;
  int queue_;
};

}  // namespace sw
