/*
 * Holds the fixed table of six built-in shaders and a growing registry that maps property names to
 * small integer ids. Both are function-local statics, built on first use and shared by the static
 * lookups. The registry is seeded from the standard property list before any lookup can reach it,
 * so the ids fixed in the header are taken first and later names are numbered after them.
 */
#include "platform/render/shader.h"

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace sw {

namespace {

constexpr Vector4 WHITE{1, 1, 1, 1};
constexpr Vector4 UNIT_SCALE_NO_OFFSET{1, 1, 0, 0};

constexpr ShaderProperty COLOR{Shader::COLOR_ID, "_Color", PropertyType::Color, WHITE};
constexpr ShaderProperty MAIN_TEX{Shader::MAIN_TEX_ID, "_MainTex", PropertyType::Texture, UNIT_SCALE_NO_OFFSET};
constexpr ShaderProperty BUMP_MAP{Shader::BUMP_MAP_ID, "_BumpMap", PropertyType::Texture, UNIT_SCALE_NO_OFFSET};
constexpr ShaderProperty BW_BLEND{Shader::BW_BLEND_ID, "_bwBlend", PropertyType::Float, Vector4(0)};
constexpr ShaderProperty SPECULAR{Shader::SPECULAR_ID, "_Specular", PropertyType::Float, Vector4(0)};
constexpr ShaderProperty GLOSSINESS{Shader::GLOSSINESS_ID, "_Glossiness", PropertyType::Float, Vector4(0.5f)};
constexpr ShaderProperty METALLIC{Shader::METALLIC_ID, "_Metallic", PropertyType::Float, Vector4(0)};

// The shaders keep spans over these arrays, not copies, so the arrays need static storage.
constexpr std::array STANDARD_PROPERTIES{COLOR, MAIN_TEX, BUMP_MAP, BW_BLEND, SPECULAR, GLOSSINESS, METALLIC};
// The registry numbers names by their position in this list, so swapping two entries would make
// PropertyToID disagree with the header's constants.
static_assert(STANDARD_PROPERTIES[0].id == 0 && STANDARD_PROPERTIES[1].id == 1 && STANDARD_PROPERTIES[2].id == 2 &&
                  STANDARD_PROPERTIES[3].id == 3 && STANDARD_PROPERTIES[4].id == 4 && STANDARD_PROPERTIES[5].id == 5 &&
                  STANDARD_PROPERTIES[6].id == 6,
              "the fixed ids are handed out in this order");
constexpr std::array COLOR_TEXTURE_PROPERTIES{COLOR, MAIN_TEX};
constexpr std::array BLIT_PROPERTIES{COLOR, MAIN_TEX, BW_BLEND};

// Indexed by ShaderKind.
const std::array<Shader, 6>& Shaders() {
  static const std::array<Shader, 6> shaders{
      Shader("Standard", ShaderKind::Standard, BlendMode::Opaque, CullMode::Back, STANDARD_PROPERTIES),
      Shader("Unlit", ShaderKind::Unlit, BlendMode::Opaque, CullMode::Back, COLOR_TEXTURE_PROPERTIES),
      Shader("UI", ShaderKind::UI, BlendMode::AlphaBlend, CullMode::Off, COLOR_TEXTURE_PROPERTIES),
      Shader("Line", ShaderKind::Line, BlendMode::AlphaBlend, CullMode::Off, COLOR_TEXTURE_PROPERTIES),
      Shader("Particle", ShaderKind::Particle, BlendMode::AlphaBlend, CullMode::Off, COLOR_TEXTURE_PROPERTIES),
      Shader("Blit", ShaderKind::Blit, BlendMode::Opaque, CullMode::Off, BLIT_PROPERTIES),
  };
  return shaders;
}

struct StringHash {
  using is_transparent = void;
  // With is_transparent here and in std::equal_to<>, find accepts a string_view without building a
  // std::string.
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct PropertyNames {
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> ids;
  std::vector<std::string> names;
  PropertyNames() {
    // The renderer's own properties take the fixed ids declared in the header.
    for (const ShaderProperty& p : STANDARD_PROPERTIES) Add(p.name);
  }
  // The id is the name's index in names, so entries are appended and never moved. The name must be
  // new: for a duplicate, names would grow while emplace kept the old id.
  int Add(std::string_view name) {
    int id = static_cast<int>(names.size());
    names.emplace_back(name);
    ids.emplace(names.back(), id);
    return id;
  }
};

PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

}  // namespace

const Shader* Shader::Find(std::string_view name) {
  for (const Shader& s : Shaders())
    if (s.Name() == name) return &s;
  return nullptr;
}

// The kind is the index, so each enumerator needs its row in enum order: Blit, value 5, is the
// sixth.
const Shader& Shader::Get(ShaderKind kind) { return Shaders()[static_cast<std::size_t>(kind)]; }

int Shader::PropertyToID(std::string_view name) {
  PropertyNames& names = Names();
  auto it = names.ids.find(name);
  // An unknown name is registered on the spot: the first one gets 7, after the seven standard ids.
  return it != names.ids.end() ? it->second : names.Add(name);
}

std::string_view Shader::PropertyName(int id) {
  const PropertyNames& names = Names();
  return id >= 0 && id < static_cast<int>(names.names.size()) ? std::string_view(names.names[id]) : std::string_view();
}

bool Shader::HasProperty(int id) const {
  // Checks this shader's own list, not the registry: _bwBlend has id 3, yet UI returns false for
  // it.
  for (const ShaderProperty& p : properties_)
    if (p.id == id) return true;
  return false;
}

}  // namespace sw
