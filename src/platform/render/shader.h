#pragma once
// The built-in shader programs, chosen by name, and the property names they understand.
#include "platform/core/math.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace sw {

enum class ShaderKind : std::uint8_t {
  Standard,  // one directional light + ambient; _Color × _MainTex, optional _BumpMap, _bwBlend;
             // _Specular, _Glossiness and _Metallic add a highlight and a sheen (all 0: plain diffuse)
  Unlit,     // _Color × _MainTex × vertex colour
  UI,        // vertex colour × texture, alpha-blended, no depth
  Line,      // camera-facing textured strip
  Particle,  // billboards, alpha or additive
  Blit,      // full-screen copy: _Color × _MainTex, blended towards grey by _bwBlend
};

enum class PropertyType : std::uint8_t { Color, Float, Vector, Texture };
enum class BlendMode : std::uint8_t { Opaque, AlphaBlend, Additive };
enum class CullMode : std::uint8_t { Off, Back, Front };

struct ShaderProperty {
  int id;
  std::string_view name;
  PropertyType type;
  /// Colour or vector value; a float in x; a texture's scale (xy) and offset (zw).
  Vector4 defaultValue;
};

class Shader {
 public:
  // Ids of the properties the renderer itself reads; PropertyToID returns these for their names.
  static constexpr int COLOR_ID = 0;     // "_Color"
  static constexpr int MAIN_TEX_ID = 1;  // "_MainTex"
  static constexpr int BUMP_MAP_ID = 2;  // "_BumpMap"
  static constexpr int BW_BLEND_ID = 3;  // "_bwBlend"
  /// Strength of the light's highlight, 0 (none, the default) and up.
  static constexpr int SPECULAR_ID = 4;  // "_Specular"
  /// Sharpness of the highlight, 0 (broad) to 1 (a pin-point glint).
  static constexpr int GLOSSINESS_ID = 5;  // "_Glossiness"
  /// 0 for paint and thread, 1 for metal: the highlight takes the albedo's colour and the surface
  /// mirrors a soft studio surrounding instead of scattering the light.
  static constexpr int METALLIC_ID = 6;  // "_Metallic"

  /// Render queues: everything below TRANSPARENT_QUEUE draws first, front to back.
  /// Below OPAQUE_QUEUE are backgrounds: drawn first, under everything, without depth writes, so
  /// nothing may lie behind them. While a background's picture stays the same, a camera that
  /// draws to the screen may start its frames from a copy of it instead of drawing it again.
  static constexpr int BACKGROUND_QUEUE = 1000;
  static constexpr int OPAQUE_QUEUE = 2000;
  static constexpr int TRANSPARENT_QUEUE = 3000;

  /// "Standard", "Unlit", "UI", "Line", "Particle" or "Blit"; null for any other name.
  static const Shader* Find(std::string_view name);
  static const Shader& Get(ShaderKind kind);
  /// A stable small id for a property name (the same for every call with that name).
  static int PropertyToID(std::string_view name);
  /// The name behind an id from PropertyToID ("" for an unknown id).
  static std::string_view PropertyName(int id);

  std::string_view Name() const { return name_; }
  ShaderKind Kind() const { return kind_; }
  std::span<const ShaderProperty> Properties() const { return properties_; }
  bool HasProperty(int id) const;

  BlendMode DefaultBlend() const { return blend_; }
  CullMode DefaultCull() const { return cull_; }
  int DefaultRenderQueue() const { return blend_ == BlendMode::Opaque ? OPAQUE_QUEUE : TRANSPARENT_QUEUE; }

  Shader(std::string_view name, ShaderKind kind, BlendMode blend, CullMode cull,
         std::span<const ShaderProperty> properties)
      : name_(name), kind_(kind), blend_(blend), cull_(cull), properties_(properties) {}

 private:
  std::string_view name_;
  ShaderKind kind_;
  BlendMode blend_;
  CullMode cull_;
  std::span<const ShaderProperty> properties_;
};

}  // namespace sw
