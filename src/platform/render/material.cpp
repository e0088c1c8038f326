/*
 * Pairs a shader with a sheet of typed values keyed by property id. Construction and SetShader
 * both take blend, cull and queue from the shader and then let AddDefaults fill the ids the sheet
 * lacks. Getters find the entry and check its type before reading, because the same four floats
 * hold a colour, a single float, a vector or a texture's scale and offset.
 */
#include "platform/render/material.h"

#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace sw {

namespace {
const Shader& FindOrFallback(std::string_view name) {
  if (const Shader* s = Shader::Find(name)) return *s;
  Log::Error("Material: no shader named '{}', using Unlit", name);
  return Shader::Get(ShaderKind::Unlit);
}
}  // namespace

Material::Material(std::string_view shaderName) : Material(FindOrFallback(shaderName)) {}

Material::Material(const Shader& shader)
    : shader_(&shader),
      blend_(shader.DefaultBlend()),
      cull_(shader.DefaultCull()),
      queue_(shader.DefaultRenderQueue()) {
  AddDefaults();
}

// Blend, cull and queue chosen earlier by the caller are replaced here. The explicit Touch matters
// when the sheet already has every property of the new shader: AddDefaults then writes nothing.
void Material::SetShader(const Shader& shader) {
  shader_ = &shader;
  sheet_.Touch();
  blend_ = shader.DefaultBlend();
  cull_ = shader.DefaultCull();
  queue_ = shader.DefaultRenderQueue();
  AddDefaults();
}

void Material::AddDefaults() {
  for (const ShaderProperty& p : shader_->Properties()) {
    // Skipping ids already present is what lets values survive a change of shader.
    if (sheet_.Has(p.id)) continue;
    switch (p.type) {
      case PropertyType::Color:
        sheet_.SetColor(p.id, {p.defaultValue.x, p.defaultValue.y, p.defaultValue.z, p.defaultValue.w});
        break;
      case PropertyType::Float: sheet_.SetFloat(p.id, p.defaultValue.x); break;
      case PropertyType::Vector: sheet_.SetVector(p.id, p.defaultValue); break;
      case PropertyType::Texture:
        // A texture default packs scale in x, y and offset in z, w, the layout GetTextureScale and
        // GetTextureOffset read back.
        sheet_.SetTextureScale(p.id, {p.defaultValue.x, p.defaultValue.y});
        sheet_.SetTextureOffset(p.id, {p.defaultValue.z, p.defaultValue.w});
        break;
    }
  }
}

Color Material::GetColor(int id) const {
  const PropertySheet::Entry* e = sheet_.Find(id);
  if (!e || e->type != PropertyType::Color) return Color::Clear();
  return {e->value.x, e->value.y, e->value.z, e->value.w};
}

float Material::GetFloat(int id) const {
  const PropertySheet::Entry* e = sheet_.Find(id);
  return e && e->type == PropertyType::Float ? e->value.x : 0.0f;
}

Vector4 Material::GetVector(int id) const {
  const PropertySheet::Entry* e = sheet_.Find(id);
  // A colour may be read as a vector, but GetColor does not accept a vector entry.
  return e && (e->type == PropertyType::Vector || e->type == PropertyType::Color) ? e->value : Vector4(0);
}

const std::shared_ptr<Texture>& Material::GetTexture(int id) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::shared_ptr<Texture> none;
  const PropertySheet::Entry* e = sheet_.Find(id);
  return e && e->type == PropertyType::Texture ? e->texture : none;
}

Vector2 Material::GetTextureOffset(int id) const {
  const PropertySheet::Entry* e = sheet_.Find(id);
  return e && e->type == PropertyType::Texture ? Vector2(e->value.z, e->value.w) : Vector2(0);
}

Vector2 Material::GetTextureScale(int id) const {
  const PropertySheet::Entry* e = sheet_.Find(id);
  // The fallback is one, since a zero scale would collapse all UVs to a single point.
  return e && e->type == PropertyType::Texture ? Vector2(e->value.x, e->value.y) : Vector2(1);
}

void Material::SetBlendMode(BlendMode b) {
  sheet_.Touch();
  blend_ = b;
  // Replaces a custom queue too, so call SetRenderQueue after this, not before.
  queue_ = b == BlendMode::Opaque ? Shader::OPAQUE_QUEUE : Shader::TRANSPARENT_QUEUE;
}

}  // namespace sw
