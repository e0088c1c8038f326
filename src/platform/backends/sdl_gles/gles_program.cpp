/*
 * Holds the GLSL ES sources for the lit and unlit programs and turns them into linked programs on
 * demand. Build picks a vertex and fragment body by kind, puts a generated header of 0/1 switches
 * before both, compiles and links them, then records the uniform locations. Bodies are shared
 * between variants, so an edit to one has to hold for each combination of switches that reaches
 * it. Failures are logged under the variant's label and leave the object with no program.
 */
#include "platform/backends/sdl_gles/gles_program.h"

#include "platform/core/log.h"

#include <string>

namespace sw {

namespace {

// Every program comes with and without the blend towards grey (GREY): most draws have none.
// The lit program comes in variants: a normal map (BUMP), a highlight with its sheen (SHINY) and a
// main texture (TEXTURED) are compiled in only where a draw has them. A software rasteriser pays
// for every instruction of a program at every pixel, branches on uniforms included, so the plain
// diffuse rings paid for the metal's studio reflection and the untextured lacquer for fetching a
// white texel. Each variant's result is the same as the branch, or the white texel, it replaces.
constexpr const char* LIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aTangent;
layout(location = 3) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;
uniform vec4 uBumpMapST;
out vec3 vNormal;
#if TEXTURED
out vec2 vUV;
#endif
#if BUMP
out vec4 vTangent;
out vec2 vBumpUV;
#endif
#if SHINY
out vec3 vWorldPos;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  gl_Position = uViewProj * world;
  vNormal = uNormalMatrix * aNormal;
#if TEXTURED
  vUV = aUV * uMainTexST.xy + uMainTexST.zw;
#endif
#if BUMP
  vTangent = vec4(mat3(uModel) * aTangent.xyz, aTangent.w);
  vBumpUV = aUV * uBumpMapST.xy + uBumpMapST.zw;
#endif
#if SHINY
  vWorldPos = world.xyz;
#endif
}
)";

// uLightDir points towards the light and is used at the length given. The interpolated tangent is
// made perpendicular to the normal again before the bitangent is built, with vTangent.w giving its
// handedness. Glossiness maps to a power from 4 to 2048: 0.5 gives exp2(6.5), about 90.5, and a
// brightness factor of (90.5 + 8) / 32, about 3.1. That factor is capped at 12, reached near
// glossiness 0.73, and step() removes highlights on surfaces facing away from the light.
constexpr const char* LIT_FRAGMENT = R"(
precision highp float;
in vec3 vNormal;
#if BUMP
in vec4 vTangent;
in vec2 vBumpUV;
uniform sampler2D uBumpMap;
#endif
#if SHINY
in vec3 vWorldPos;
uniform vec3 uCameraPos;
uniform float uSpecular;
uniform float uGlossiness;
uniform float uMetallic;
#endif
#if TEXTURED
in vec2 vUV;
uniform sampler2D uMainTex;
#endif
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uBwBlend;
out vec4 fragColor;
const vec3 LUMA = vec3(0.299, 0.587, 0.114);
void main() {
  vec3 n = normalize(vNormal);
  // Faces seen from behind (culling off) are lit like their front.
  if (!gl_FrontFacing) n = -n;
#if BUMP
  vec3 t = normalize(vTangent.xyz - n * dot(n, vTangent.xyz));
  vec3 b = cross(n, t) * vTangent.w;
  vec3 m = texture(uBumpMap, vBumpUV).xyz * 2.0 - 1.0;
  n = normalize(mat3(t, b, n) * m);
#endif
#if TEXTURED
  vec4 albedo = uColor * texture(uMainTex, vUV);
#else
  vec4 albedo = uColor;
#endif
  float lambert = max(dot(n, uLightDir), 0.0);
  vec3 rgb = albedo.rgb * (uAmbient + uLightColor * lambert);
#if SHINY
  vec3 v = normalize(uCameraPos - vWorldPos);
  // Metal mirrors its surroundings: a soft studio, dim below the horizon and bright above,
  // with a band of the light's colour where the key light would be.
  vec3 r = reflect(-v, n);
  float up = smoothstep(-0.4, 0.7, r.y);
  vec3 studio = mix(uAmbient * 0.85, uAmbient * 1.2 + uLightColor * 0.55, up);
  studio += uLightColor * 0.7 * pow(max(dot(r, uLightDir), 0.0), 6.0);
  // A little of the light's own shading stays, so a metal shape still reads as lit from one side.
  rgb = mix(rgb, albedo.rgb * studio, uMetallic * 0.8);
  // Blinn-Phong, roughly energy-normalised so a sharper highlight is also a brighter one.
  float power = exp2(2.0 + 9.0 * clamp(uGlossiness, 0.0, 1.0));
  float nh = max(dot(n, normalize(uLightDir + v)), 0.0);
  float highlight = pow(nh, power) * min((power + 8.0) / 32.0, 12.0) * step(0.0, dot(n, uLightDir));
  rgb += mix(vec3(1.0), albedo.rgb, uMetallic) * uLightColor * (uSpecular * highlight);
#endif
#if GREY
  rgb = mix(rgb, vec3(dot(rgb, LUMA)), uBwBlend);
#endif
  fragColor = vec4(rgb, albedo.a);
}
)";

// Serves both unlit fragment bodies. uMainTexST holds the scale in xy and the offset in zw: a
// coordinate of 0.5 with scale 2 and offset 0.25 becomes 1.25.
constexpr const char* UNLIT_VERTEX = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec2 aUV;
layout(location = 4) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform vec4 uMainTexST;
out vec2 vUV;
out vec4 vColor;
void main() {
  gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0));
  vUV = aUV * uMainTexST.xy + uMainTexST.zw;
  vColor = aColor;
}
)";

// The grey blend leaves alpha alone. The LUMA weights add up to 1, so colours that are already
// grey stay as they are; pure red at a blend of 0.5 becomes about (0.65, 0.15, 0.15).
constexpr const char* UNLIT_FRAGMENT = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uBwBlend;
out vec4 fragColor;
const vec3 LUMA = vec3(0.299, 0.587, 0.114);
void main() {
  vec4 c = uColor * vColor * texture(uMainTex, vUV);
#if GREY
  c.rgb = mix(c.rgb, vec3(dot(c.rgb, LUMA)), uBwBlend);
#endif
  fragColor = c;
}
)";

// vUV stays declared to match the shared vertex shader, though nothing reads it. With no uMainTex
// here, Build finds no sampler to set.
constexpr const char* UNLIT_PLAIN_FRAGMENT = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform float uBwBlend;
out vec4 fragColor;
const vec3 LUMA = vec3(0.299, 0.587, 0.114);
void main() {
  vec4 c = uColor * vColor;
#if GREY
  c.rgb = mix(c.rgb, vec3(dot(c.rgb, LUMA)), uBwBlend);
#endif
  fragColor = c;
}
)";

// The compiler reads the pieces as one text: the header first, with the variant's switches.
GLuint Compile(GLenum type, const char* header, const char* body, const char* label) {
  // Returns a shader the caller must delete, or 0 after logging the failure.
  GLuint shader = glCreateShader(type);
  const char* pieces[2] = {header, body};
  glShaderSource(shader, 2, pieces, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null. At least one character is kept so the log
  // call has a valid buffer even when the driver has nothing to say.
  std::string log(length > 0 ? length : 1, '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  Log::Error("GL: {} {} shader does not compile: {}", label, type == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
  glDeleteShader(shader);
  return 0;
}

// The variant's switches, after the version line that must come first.
std::string HeaderFor(GlesProgramKind kind, bool grey) {
  // Switches are written out even when 0, because the bodies test them with #if and GLSL ES
  // rejects undefined names there. Features 5, for example, give BUMP 1, SHINY 0 and TEXTURED 1.
  std::string header = "#version 300 es\n";
  header += grey ? "#define GREY 1\n" : "#define GREY 0\n";
  if (IsLit(kind)) {
    const int features = LitFeatures(kind);
    header += features & LIT_BUMP ? "#define BUMP 1\n" : "#define BUMP 0\n";
    header += features & LIT_SHINY ? "#define SHINY 1\n" : "#define SHINY 0\n";
    header += features & LIT_TEXTURED ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n";
  }
  return header;
}

const char* LabelFor(GlesProgramKind kind) {
  if (kind == GlesProgramKind::Unlit) return "unlit";
  if (kind == GlesProgramKind::UnlitPlain) return "unlit plain";
  // Indexed by the feature bits, so the order must follow the LIT_* values: 6 is 2 + 4, "lit
  // textured shiny".
  static constexpr const char* LABELS[8] = {
      "lit",          "lit bumped",          "lit shiny",          "lit bumped shiny",
      "lit textured", "lit textured bumped", "lit textured shiny", "lit textured bumped shiny",
  };
  return LABELS[LitFeatures(kind)];
}

}  // namespace

bool GlesProgram::Build(GlesProgramKind kind, bool grey) {
  // Dropping the old program first lets Build be called again without a leak, and means a failed
  // build leaves Id() at 0.
  Destroy();
  const bool lit = IsLit(kind);
  const bool plain = kind == GlesProgramKind::UnlitPlain;
  const char* label = LabelFor(kind);
  // This string must outlive both Compile calls, since header points into it.
  const std::string headerText = HeaderFor(kind, grey);
  const char* header = headerText.c_str();
  GLuint vs = Compile(GL_VERTEX_SHADER, header, lit ? LIT_VERTEX : UNLIT_VERTEX, label);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header,
                      lit     ? LIT_FRAGMENT
                      : plain ? UNLIT_PLAIN_FRAGMENT
                              : UNLIT_FRAGMENT,
                      label);
  // Both stages are compiled before this check, so one attempt logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string log(length > 0 ? length : 1, '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Log::Error("GL: {} program does not link: {}", label, log);
    glDeleteProgram(program);
    return false;
  }
  // Uniforms that a variant lacks or never uses get location -1, which glUniform calls silently
  // ignore. uBwBlend without GREY is one such case, so callers need not know the variant.
  id_ = program;
  model = glGetUniformLocation(program, "uModel");
  viewProj = glGetUniformLocation(program, "uViewProj");
  normalMatrix = glGetUniformLocation(program, "uNormalMatrix");
  color = glGetUniformLocation(program, "uColor");
  mainTexST = glGetUniformLocation(program, "uMainTexST");
  bumpMapST = glGetUniformLocation(program, "uBumpMapST");
  bwBlend = glGetUniformLocation(program, "uBwBlend");
  lightDir = glGetUniformLocation(program, "uLightDir");
  lightColor = glGetUniformLocation(program, "uLightColor");
  ambient = glGetUniformLocation(program, "uAmbient");
  cameraPos = glGetUniformLocation(program, "uCameraPos");
  specular = glGetUniformLocation(program, "uSpecular");
  glossiness = glGetUniformLocation(program, "uGlossiness");
  metallic = glGetUniformLocation(program, "uMetallic");
  // Samplers never change units, so they are set once here.
  glUseProgram(program);
  // glUniform1i acts on the program in use, hence the glUseProgram before it. The new program
  // stays current on return, which matters to a caller that caches the current one.
  if (GLint main = glGetUniformLocation(program, "uMainTex"); main >= 0) glUniform1i(main, MAIN_TEXTURE_UNIT);
  if (GLint bump = glGetUniformLocation(program, "uBumpMap"); bump >= 0) glUniform1i(bump, BUMP_TEXTURE_UNIT);
  return true;
}

// Needs the owning context current while a program exists, and the destructor comes through here
// too. Clearing the id makes a second call harmless.
void GlesProgram::Destroy() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
}

}  // namespace sw
