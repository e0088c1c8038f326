#pragma once
// One linked GLSL ES program with the uniform locations the device sets per draw.
#include <GLES3/gl3.h>

#include <cstdint>

namespace sw {

/// Attribute locations shared by every program and every vertex layout.
enum GlesAttribute : GLuint {
  ATTRIB_POSITION = 0,
  ATTRIB_NORMAL = 1,
  ATTRIB_TANGENT = 2,
  ATTRIB_UV = 3,
  ATTRIB_COLOR = 4,
  ATTRIB_COUNT = 5,
};

/// Unlit serves "Unlit", "UI", "Line", "Particle" and "Blit", which differ only in render state.
/// UnlitPlain is Unlit for draws with no texture: the same colours (a white texel is exactly 1),
/// without a texture fetch for every pixel. The lit kinds serve "Standard", one program for each
/// mix of the LIT_* features a draw has (LitKind), each compiled with only what it uses.
enum class GlesProgramKind : std::uint8_t { Unlit, UnlitPlain, Lit };
constexpr int LIT_BUMP = 1;      // a normal map
constexpr int LIT_SHINY = 2;     // _Specular or _Metallic above 0: the highlight and the metal's sheen
constexpr int LIT_TEXTURED = 4;  // a main texture (without one the albedo is _Color alone)
constexpr int GLES_PROGRAM_KIND_COUNT = static_cast<int>(GlesProgramKind::Lit) + 8;

constexpr GlesProgramKind LitKind(int features) {
  return static_cast<GlesProgramKind>(static_cast<int>(GlesProgramKind::Lit) + (features & 7));
}
constexpr bool IsLit(GlesProgramKind kind) { return kind >= GlesProgramKind::Lit; }
constexpr int LitFeatures(GlesProgramKind kind) {
  return IsLit(kind) ? static_cast<int>(kind) - static_cast<int>(GlesProgramKind::Lit) : 0;
}

/// Texture units: the main texture on 0, the normal map on 1. Uploads bind on a unit of their
/// own, so preparing one texture never disturbs another already bound for the draw.
constexpr GLint MAIN_TEXTURE_UNIT = 0;
constexpr GLint BUMP_TEXTURE_UNIT = 1;
constexpr GLint UPLOAD_TEXTURE_UNIT = 2;

class GlesProgram {
 public:
  GlesProgram() = default;
  GlesProgram(const GlesProgram&) = delete;
  GlesProgram& operator=(const GlesProgram&) = delete;
  ~GlesProgram() { Destroy(); }

  /// Compiles and links; false (and logs the compiler's words) on failure. Needs a current context.
  /// With grey, the program blends its colour towards its luma by _bwBlend; without, it leaves
  /// that out, which is the same picture wherever _bwBlend is 0.
  bool Build(GlesProgramKind kind, bool grey);
  void Destroy();
  GLuint Id() const { return id_; }

  GLint model = -1;
  GLint viewProj = -1;
  GLint normalMatrix = -1;
  GLint color = -1;
  GLint mainTexST = -1;
  GLint bumpMapST = -1;
  GLint bwBlend = -1;
  GLint lightDir = -1;
  GLint lightColor = -1;
  GLint ambient = -1;
  GLint cameraPos = -1;
  GLint specular = -1;
  GLint glossiness = -1;
  GLint metallic = -1;

 private:
  GLuint id_ = 0;
};

}  // namespace sw
