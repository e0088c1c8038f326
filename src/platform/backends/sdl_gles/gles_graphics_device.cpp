/*
 * Draws meshes, lines, billboards, UI and full-screen copies through OpenGL ES 3. BeginPass
 * chooses the framebuffer; a draw then brings its textures and mesh to the GPU if their version
 * changed, picks a program, sets uniforms and state, and draws. GPU copies live in slots of
 * resources_, and released ones are freed when the next pass begins. The draws bind and set state
 * through state_, which skips repeats, so code that binds or deletes GL objects directly must
 * restore the binding or call ForgetBindings.
 */
#include "platform/backends/sdl_gles/gles_graphics_device.h"

#include "platform/core/log.h"
#include "platform/render/material_property_block.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>

namespace sw {

namespace {

// Mesh slots: objects = {vertex buffer, index buffer, vertex array}; state = attribute mask.
constexpr int MESH_VBO = 0, MESH_IBO = 1, MESH_VAO = 2;
// Render target slots: objects = {framebuffer, colour texture, depth renderbuffer}.
constexpr int TARGET_FBO = 0, TARGET_COLOR = 1, TARGET_DEPTH = 2;
// Texture slots: objects[0] = texture; state = sampler bits below; count = the TextureStorage on the GPU.
constexpr std::uint32_t SAMPLER_SET = 1u << 8;

#ifdef __EMSCRIPTEN__
constexpr bool HAS_SWIZZLES = false;  // WebGL has none
#else
constexpr bool HAS_SWIZZLES = true;
#endif

// Together with SAMPLER_SET these make the value kept in a texture slot's state. A repeating
// trilinear picture gives 256 + 1 + 2 + 4 = 263 and a clamped, point-filtered one gives 256, so 0
// is left to mean that no sampler has been applied yet.
constexpr std::uint32_t SAMPLER_LINEAR = 1u, SAMPLER_REPEAT = 2u, SAMPLER_MIPMAPS = 4u;

std::uint32_t SamplerBits(const Texture& t) {
  const FilterMode f = t.GetFilterMode();
  // Only pictures have smaller copies; a render target's contents change after every draw.
  const bool mipmaps = f == FilterMode::Trilinear && t.Kind() != TextureKind::RenderTexture;
  return SAMPLER_SET | (f != FilterMode::Point ? SAMPLER_LINEAR : 0u) | (mipmaps ? SAMPLER_MIPMAPS : 0u) |
         (t.GetWrapMode() == WrapMode::Repeat ? SAMPLER_REPEAT : 0u);
}

// Works on whatever texture is bound to the active unit. The magnifying filter gets no mipmap
// mode, because GL accepts only nearest or linear there.
void ApplySampler(std::uint32_t bits) {
  GLint filter = (bits & SAMPLER_LINEAR) ? GL_LINEAR : GL_NEAREST;
  GLint wrap = (bits & SAMPLER_REPEAT) ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, (bits & SAMPLER_MIPMAPS) ? GL_LINEAR_MIPMAP_LINEAR : filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

const PropertySheet::Entry* FindIn(const MaterialPropertyBlock* block, int id) {
  return block ? block->Properties().Find(id) : nullptr;
}

// Looks in the block first, then in the material, then gives the fallback. An entry of type
// Texture under the same id is passed over, since its value holds a scale and offset rather than a
// colour or number.
Vector4 ResolveVector(int id, const Material& material, const MaterialPropertyBlock* block, const Vector4& fallback) {
  if (const PropertySheet::Entry* e = FindIn(block, id); e && e->type != PropertyType::Texture) return e->value;
  if (const PropertySheet::Entry* e = material.Properties().Find(id); e && e->type != PropertyType::Texture)
    return e->value;
  return fallback;
}

const char* FramebufferStatusName(GLenum status) {
  switch (status) {
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: return "incomplete attachment";
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: return "missing attachment";
    case GL_FRAMEBUFFER_UNSUPPORTED: return "unsupported";
    default: return "incomplete";
  }
}

// Reuses the buffer's storage when the size is unchanged and reallocates otherwise, recording the
// new size in capacity. The GL_ELEMENT_ARRAY_BUFFER binding belongs to the current vertex array,
// so the mesh's own array must be bound before the call, or another array would end up with this
// index buffer.
void UploadBuffer(GLenum target, GLuint buffer, const void* data, std::size_t bytes, std::size_t& capacity,
                  GLenum usage) {
  glBindBuffer(target, buffer);
  if (bytes == capacity) {
    glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
  } else {
    glBufferData(target, static_cast<GLsizeiptr>(bytes), data, usage);
    capacity = bytes;
  }
}

}  // namespace

// ---- Life ------------------------------------------------------------------------------------

std::unique_ptr<GlesGraphicsDevice> GlesGraphicsDevice::Create(MakeCurrent makeCurrent, Backbuffer backbuffer,
                                                               int width, int height) {
  std::unique_ptr<GlesGraphicsDevice> device(new GlesGraphicsDevice(std::move(makeCurrent), backbuffer));
  if (!device->Initialize(width, height)) return nullptr;
  return device;
}

GlesGraphicsDevice::GlesGraphicsDevice(MakeCurrent makeCurrent, Backbuffer backbuffer)
    : makeCurrent_(std::move(makeCurrent)), backbufferKind_(backbuffer), resources_(GpuResourceTable::Create()) {}

// Builds the objects the draws share: the white texture, the attribute constants, three stream
// vertex arrays and, when offscreen, the back buffer. Copies are judged only after the back buffer
// exists, so its spares are added here explicitly. The closing BeginPass sets target and viewport,
// and the counters are then cleared so that set-up is not counted.
bool GlesGraphicsDevice::Initialize(int width, int height) {
  makeCurrent_();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (!version || std::string_view(version).find("OpenGL ES 3") == std::string_view::npos) {
    Log::Error("GL: an OpenGL ES 3 context is needed, got '{}'", version ? version : "none");
    return false;
  }
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  Log::Info("GL: {} on {}", version, renderer ? renderer : "?");

  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  BindTexture(UPLOAD_TEXTURE_UNIT, whiteTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  ApplySampler(SAMPLER_SET);

  // Meshes without some attribute read these constants, which nothing else ever changes.
  glVertexAttrib3f(ATTRIB_NORMAL, 0, 0, 1);
  glVertexAttrib4f(ATTRIB_TANGENT, 1, 0, 0, 1);
  glVertexAttrib2f(ATTRIB_UV, 0, 0);
  glVertexAttrib4f(ATTRIB_COLOR, 1, 1, 1, 1);

  // A vertex array remembers its attribute layout and index buffer, so the layout is set once here
  // and a draw only binds the array. The GL_ARRAY_BUFFER binding is not part of it, which is why
  // draws bind vbo again before filling it.
  for (Stream* s : {&lineStream_, &uiStream_, &particleStream_}) {
    glGenVertexArrays(1, &s->vao);
    glGenBuffers(1, &s->vbo);
    glGenBuffers(1, &s->ibo);
    BindVertexArray(s->vao);
    glBindBuffer(GL_ARRAY_BUFFER, s->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s->ibo);
    glEnableVertexAttribArray(ATTRIB_POSITION);
    glEnableVertexAttribArray(ATTRIB_UV);
    glEnableVertexAttribArray(ATTRIB_COLOR);
    if (s == &uiStream_) {
      constexpr GLsizei stride = sizeof(UIVertex);
      glVertexAttribPointer(ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(UIVertex, position)));
      glVertexAttribPointer(ATTRIB_UV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UIVertex, uv)));
      glVertexAttribPointer(ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(UIVertex, color)));
    } else {
      constexpr GLsizei stride = sizeof(StreamVertex);
      glVertexAttribPointer(ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(StreamVertex, position)));
      glVertexAttribPointer(ATTRIB_UV, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
      glVertexAttribPointer(ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(StreamVertex, color)));
    }
  }
  BindVertexArray(0);

  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CCW);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GraphicsDevice::SetBackbufferSize(width, height);
  if (backbufferKind_ == Backbuffer::Offscreen) {
    CreateOffscreenBackbuffer();
    if (!backbufferFbo_) return false;
  }
  // The lambda keeps a pointer to this device, so the destructor has to clear the reader before
  // the device is gone.
  resources_->SetPixelReader([this](const GpuSlot& slot, Image& out) { return ReadTexturePixels(slot, out); });
  copiesBeatDraws_ = JudgeCopies(renderer ? renderer : "");
  if (copiesBeatDraws_ && backbufferKind_ == Backbuffer::Offscreen) CreateSpareBackbuffers();
  BeginPass(nullptr);
  stats_ = {};
  return glGetError() == GL_NO_ERROR;
}

// Tells whether copying a finished picture beats drawing it again, from the driver's renderer name
// in lower case: a name that contains "llvmpipe" counts as software, and an unknown or empty one
// counts as a GPU. An offscreen device on software says yes at once, because its colour buffers
// are RGBA8 like the render textures.
bool GlesGraphicsDevice::JudgeCopies(std::string_view renderer) {
  // A software rasteriser runs a shader at every pixel of a draw but copies a picture as memory;
  // a GPU shades a gradient for less bandwidth than a full-screen copy costs it.
  std::string name(renderer);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  bool software = false;
  for (std::string_view known : {"llvmpipe", "softpipe", "swiftshader", "software"})
    if (name.find(known) != std::string::npos) software = true;
  if (!software) return false;
  if (backbufferKind_ == Backbuffer::Offscreen) return true;
  // A window's own surface takes a copy of an RGBA8 picture unchanged only when it stores the same
  // eight bits a channel, linearly, one sample a pixel; else the copy would change the picture.
  BindFramebuffer(0);
  GLint samples = 0, red = 0, green = 0, blue = 0, encoding = GL_LINEAR;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
  glGetIntegerv(GL_RED_BITS, &red);
  glGetIntegerv(GL_GREEN_BITS, &green);
  glGetIntegerv(GL_BLUE_BITS, &blue);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_COLOR_ENCODING, &encoding);
  // Queries that the context refuses leave errors behind. They are drained here because Initialize
  // ends by failing on a pending error.
  while (glGetError() != GL_NO_ERROR) {
  }
  return samples == 0 && red == 8 && green == 8 && blue == 8 && encoding == GL_LINEAR;
}

// Keeps a fixed order: hand pixels back, clear the reader, free the live slots, then the released
// ones, then the shared objects. The context has to be current for all of it, and slots have to be
// read before they are freed.
GlesGraphicsDevice::~GlesGraphicsDevice() {
  makeCurrent_();
  // Pictures that outlive this device and whose only copy is here get their pixels back first.
  resources_->ForEachLive([this](GpuSlot& s) {
    if (lastDevice_ || s.kind != GpuResourceKind::Texture || !s.pixelsOf || s.pixelsOf->HoldsPixels()) return;
    if (s.version != s.pixelsOf->Version()) return;
    Image pixels;
    if (ReadTexturePixels(s, pixels)) s.pixelsOf->TakeBackPixels(std::move(pixels));
    s.pixelsOf = nullptr;
  });
  resources_->SetPixelReader({});
  resources_->ForEachLive([this](GpuSlot& s) { FreeSlot(s); });
  FreeReleased();
  for (Stream* s : {&lineStream_, &uiStream_, &particleStream_}) {
    glDeleteVertexArrays(1, &s->vao);
    glDeleteBuffers(1, &s->vbo);
    glDeleteBuffers(1, &s->ibo);
  }
  glDeleteTextures(1, &whiteTexture_);
  DestroyOffscreenBackbuffer();
  for (GlesProgram& p : programs_) p.Destroy();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glFinish();
}

// Makes the depth buffer first because MakeBackbufferColor attaches it. On failure everything is
// torn down and backbufferFbo_ is 0, which Initialize takes as the sign of failure.
void GlesGraphicsDevice::CreateOffscreenBackbuffer() {
  DestroyOffscreenBackbuffer();
  const int w = backbufferWidth_ > 0 ? backbufferWidth_ : 1, h = backbufferHeight_ > 0 ? backbufferHeight_ : 1;
  glGenRenderbuffers(1, &backbufferDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, backbufferDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  if (!MakeBackbufferColor(backbufferColor_, backbufferFbo_, "backbuffer")) {
    DestroyOffscreenBackbuffer();
    return;
  }
  // A resize makes the spare colour buffers anew with the first (at start, copies are not judged yet).
  if (copiesBeatDraws_) CreateSpareBackbuffers();
}

// Makes one colour buffer with its framebuffer and attaches the shared depth buffer, so
// backbufferDepth_ must exist already. Because the main and spare framebuffers share that depth
// buffer, UseSpareBackbuffer can change the colour buffer in the middle of a pass and keep the
// depth. On failure both names go back to 0; on success the new framebuffer stays bound.
bool GlesGraphicsDevice::MakeBackbufferColor(GLuint& color, GLuint& fbo, const char* what) {
  const int w = backbufferWidth_ > 0 ? backbufferWidth_ : 1, h = backbufferHeight_ > 0 ? backbufferHeight_ : 1;
  glGenRenderbuffers(1, &color);
  glBindRenderbuffer(GL_RENDERBUFFER, color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glGenFramebuffers(1, &fbo);
  BindFramebuffer(fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, backbufferDepth_);
  if (GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER); status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("GL: {} of {}x{} is {}", what, w, h, FramebufferStatusName(status));
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    fbo = color = 0;
    return false;
  }
  return true;
}

void GlesGraphicsDevice::DestroyOffscreenBackbuffer() {
  FreeSpareBackbuffers();
  if (backbufferFbo_) glDeleteFramebuffers(1, &backbufferFbo_);
  if (backbufferColor_) glDeleteRenderbuffers(1, &backbufferColor_);
  if (backbufferDepth_) glDeleteRenderbuffers(1, &backbufferDepth_);
  backbufferFbo_ = backbufferColor_ = backbufferDepth_ = 0;
  // The bound framebuffer may just have been deleted, and GL can give its name out again, so the
  // cached one is marked unknown.
  state_.fbo = ~0u;
}

void GlesGraphicsDevice::SetBackbufferSize(int width, int height) {
  if (width == backbufferWidth_ && height == backbufferHeight_) return;
  GraphicsDevice::SetBackbufferSize(width, height);
  if (backbufferKind_ == Backbuffer::Offscreen) {
    makeCurrent_();
    CreateOffscreenBackbuffer();
  }
  if (!target_) BeginPass(nullptr);
}

void GlesGraphicsDevice::FreeReleased() {
  bool any = false;
  resources_->CollectReleased([&](GpuSlot& s) {
    FreeSlot(s);
    any = true;
  });
  // Deleted names may come back from glGen*, so cached bindings of them would lie.
  if (any) ForgetBindings();
}

// Deletes by kind, since the three object names mean different things in a mesh, a texture and a
// render target. GL unbinds what is deleted without the cache knowing, so a caller that goes on
// drawing must call ForgetBindings.
void GlesGraphicsDevice::FreeSlot(GpuSlot& s) {
  switch (s.kind) {
    case GpuResourceKind::Mesh:
      glDeleteBuffers(2, &s.objects[MESH_VBO]);
      glDeleteVertexArrays(1, &s.objects[MESH_VAO]);
      break;
    case GpuResourceKind::Texture: glDeleteTextures(1, &s.objects[0]); break;
    case GpuResourceKind::RenderTarget:
      glDeleteFramebuffers(1, &s.objects[TARGET_FBO]);
      glDeleteTextures(1, &s.objects[TARGET_COLOR]);
      if (s.objects[TARGET_DEPTH]) glDeleteRenderbuffers(1, &s.objects[TARGET_DEPTH]);
      break;
  }
  s.objects[0] = s.objects[1] = s.objects[2] = 0;
}

// ---- Targets ---------------------------------------------------------------------------------

void GlesGraphicsDevice::BeginPass(RenderTexture* target) {
  makeCurrent_();
  FreeReleased();
  GLuint fbo = backbufferFbo_;
  int w = backbufferWidth_, h = backbufferHeight_;
  if (target) {
    GpuSlot* slot = PrepareRenderTarget(*target);
    fbo = slot->objects[TARGET_FBO];
    w = target->Width();
    h = target->Height();
  }
  BindFramebuffer(fbo);
  target_ = target;
  targetWidth_ = w;
  targetHeight_ = h;
  SetScissor(nullptr);
  SetViewport({0, 0, w, h});
  ++stats_.passes;
#ifndef NDEBUG
  if (GLenum err = glGetError(); err != GL_NO_ERROR) Log::Error("GL: error 0x{:x} before a pass", err);
#endif
}

void GlesGraphicsDevice::SetViewport(const RectInt& viewport) {
  viewport_ = viewport;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void GlesGraphicsDevice::Clear(bool color, bool depth, const Color& clearColor) {
  if (!color && !depth) return;
  ++stats_.clears;
  GLbitfield mask = 0;
  if (color) {
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    SetDepth(state_.depthTest == 1, true);  // depth clears obey the depth write mask
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  // glClear ignores the viewport; a scissor keeps a camera's clear inside its own rectangle.
  const bool partial = viewport_ != RectInt{0, 0, targetWidth_, targetHeight_};
  // For a camera of 400x600 at x 400 in an 800x600 target, the viewport differs from the full
  // rectangle, so only the right half is cleared.
  SetScissor(partial ? &viewport_ : nullptr);
  glClear(mask);
  SetScissor(nullptr);
}

// The picture keeps the size asked for, and parts outside the target stay zero. For a rect at x
// -2, y 0, 4 wide and 2 high, columns 0 and 1 have no source: writing starts at pixel 2 with
// inside.width 2, and a row length of 4 brings GL to the same column in the next row.
void GlesGraphicsDevice::ReadPixels(const RectInt& rect, Image& out) {
  const int w = rect.width > 0 ? rect.width : 0, h = rect.height > 0 ? rect.height : 0;
  out.width = w;
  out.height = h;
  out.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
  RectInt inside = RectInt::Intersect(rect, {0, 0, targetWidth_, targetHeight_});
  if (inside.Empty()) return;
  std::uint8_t* dst = out.rgba.data() + (static_cast<std::size_t>(inside.y - rect.y) * w + (inside.x - rect.x)) * 4;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, inside.width == w ? 0 : w);
  glReadPixels(inside.x, inside.y, inside.width, inside.height, GL_RGBA, GL_UNSIGNED_BYTE, dst);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

// ---- Resources -------------------------------------------------------------------------------

const GpuSlot* GlesGraphicsDevice::PrepareMesh(const Mesh& mesh) {
  GpuSlot& slot = resources_->Acquire(mesh.GpuHandle(), GpuResourceKind::Mesh);
  // An unchanged version means the buffers and vertex array are still right. This also covers a
  // mesh refused below: it keeps a count of 0 until it changes, so the error is logged once a
  // version and DrawMesh skips the mesh.
  if (slot.version == mesh.Version()) return &slot;
  if (!slot.objects[MESH_VAO]) {
    glGenBuffers(2, &slot.objects[MESH_VBO]);
    glGenVertexArrays(1, &slot.objects[MESH_VAO]);
  }
  slot.version = mesh.Version();

  const std::size_t n = mesh.VertexCount();
  const auto& tris = mesh.Triangles();
  for (std::uint32_t index : tris) {
    if (index >= n) {
      Log::Error("Mesh '{}': index {} is past its {} vertices; not drawn", mesh.name, index, n);
      slot.count = 0;
      return &slot;
    }
  }
  // An attribute is present only when it has one entry per vertex. Otherwise it is left out, and
  // the shader reads the constant set in Initialize.
  const bool hasNormal = mesh.Normals().size() == n, hasTangent = mesh.Tangents().size() == n;
  const bool hasUV = mesh.UV().size() == n, hasColor = mesh.Colors().size() == n;
  // Vertices are interleaved. With normals and UV but no tangents or colours, a vertex takes 3 + 3
  // + 2 = 8 floats, a stride of 32 bytes, and UV begins at byte 24. The put calls and the
  // attribute calls further down must keep the same order.
  const int floats = 3 + (hasNormal ? 3 : 0) + (hasTangent ? 4 : 0) + (hasUV ? 2 : 0) + (hasColor ? 4 : 0);
  packScratch_.resize(n * floats);
  float* out = packScratch_.data();
  auto put = [&out](const void* source, int count) {
    std::memcpy(out, source, count * sizeof(float));
    out += count;
  };
  for (std::size_t i = 0; i < n; ++i) {
    put(&mesh.Vertices()[i], 3);
    if (hasNormal) put(&mesh.Normals()[i], 3);
    if (hasTangent) put(&mesh.Tangents()[i], 4);
    if (hasUV) put(&mesh.UV()[i], 2);
    if (hasColor) put(&mesh.Colors()[i], 4);
  }

  // Bound before the uploads because the index buffer binding and the attribute pointers are
  // recorded in this array.
  BindVertexArray(slot.objects[MESH_VAO]);
  const std::size_t vertexBytes = packScratch_.size() * sizeof(float);
  const std::size_t indexBytes = tris.size() * sizeof(std::uint32_t);
  // A mesh changed once is likely to change again (rings grow every frame).
  const GLenum usage = slot.capacity[0] ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  UploadBuffer(GL_ARRAY_BUFFER, slot.objects[MESH_VBO], packScratch_.data(), vertexBytes, slot.capacity[0], usage);
  UploadBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.objects[MESH_IBO], tris.data(), indexBytes, slot.capacity[1], usage);

  const GLsizei stride = floats * static_cast<GLsizei>(sizeof(float));
  std::size_t offset = 0;
  auto attribute = [&](GLuint location, bool present, int size) {
    if (!present) {
      glDisableVertexAttribArray(location);
      return;
    }
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
    offset += size * sizeof(float);
  };
  attribute(ATTRIB_POSITION, true, 3);
  attribute(ATTRIB_NORMAL, hasNormal, 3);
  attribute(ATTRIB_TANGENT, hasTangent, 4);
  attribute(ATTRIB_UV, hasUV, 2);
  attribute(ATTRIB_COLOR, hasColor, 4);

  // Only whole triangles are drawn: 8 indices give a count of 6.
  slot.count = static_cast<std::uint32_t>(tris.size() - tris.size() % 3);
  ++stats_.meshUploads;
  stats_.uploadedBytes += vertexBytes + indexBytes;
  return &slot;
}

// Returns the target's slot and remakes its objects when the version differs. The old objects are
// freed outright rather than resized, so the cached bindings are forgotten. A caller may be in the
// middle of a pass, which is why the framebuffer in use is bound again at the end.
GpuSlot* GlesGraphicsDevice::PrepareRenderTarget(const RenderTexture& target) {
  GpuSlot& slot = resources_->Acquire(target.GpuHandle(), GpuResourceKind::RenderTarget);
  if (slot.version == target.Version()) return &slot;
  FreeSlot(slot);
  ForgetBindings();
  slot.version = target.Version();
  slot.width = target.Width() > 0 ? target.Width() : 1;
  slot.height = target.Height() > 0 ? target.Height() : 1;
  // State 0 differs from any value SamplerBits can give, so PrepareTexture applies filter and wrap
  // when the target is first sampled.
  slot.state = 0;

  glGenTextures(1, &slot.objects[TARGET_COLOR]);
  BindTexture(UPLOAD_TEXTURE_UNIT, slot.objects[TARGET_COLOR]);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, slot.width, slot.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);  // sampler bits apply on first sampling
  if (target.DepthBits() > 0) {
    glGenRenderbuffers(1, &slot.objects[TARGET_DEPTH]);
    glBindRenderbuffer(GL_RENDERBUFFER, slot.objects[TARGET_DEPTH]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, slot.width, slot.height);
  }
  glGenFramebuffers(1, &slot.objects[TARGET_FBO]);
  // Taken from currentFbo_ because ForgetBindings has just made state_.fbo unknown.
  const GLuint previous = currentFbo_;
  BindFramebuffer(slot.objects[TARGET_FBO]);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.objects[TARGET_COLOR], 0);
  if (slot.objects[TARGET_DEPTH])
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, slot.objects[TARGET_DEPTH]);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Log::Error("GL: render texture of {}x{} is {}", slot.width, slot.height, FramebufferStatusName(status));
  } else {
    // New storage starts blank rather than with whatever the driver left there.
    glClearColor(0, 0, 0, 0);
    // glClear obeys the depth mask and the scissor, so the mask is opened and the scissor switched
    // off; otherwise part of the storage could keep old contents.
    SetDepth(state_.depthTest == 1, true);
    SetScissor(nullptr);
    glClear(GL_COLOR_BUFFER_BIT | (slot.objects[TARGET_DEPTH] ? GL_DEPTH_BUFFER_BIT : 0));
  }
  BindFramebuffer(previous);
  stats_.uploadedBytes += static_cast<std::uint64_t>(slot.width) * slot.height * 4;
  return &slot;
}

// Gives the GL name to bind, bringing the texture up to date first, or the fallback when there is
// no picture or it has no area. DrawMesh passes 0 for the normal map, so there 0 means none. The
// sampler is compared separately from the version, so a switch of filter or wrap needs no upload.
GLuint GlesGraphicsDevice::PrepareTexture(const Texture* texture, GLuint fallback) {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return fallback;
  GpuSlot* slot;
  GLuint name;
  if (texture->Kind() == TextureKind::RenderTexture) {
    slot = PrepareRenderTarget(static_cast<const RenderTexture&>(*texture));
    name = slot->objects[TARGET_COLOR];
  } else {
    slot = UploadTexture(static_cast<const Texture2D&>(*texture));
    name = slot->objects[0];
  }
  if (std::uint32_t bits = SamplerBits(*texture); slot->state != bits) {
    BindTexture(UPLOAD_TEXTURE_UNIT, name);
    // A picture switched to trilinear after its upload has no smaller copies yet.
    if ((bits & SAMPLER_MIPMAPS) && !(slot->state & SAMPLER_MIPMAPS)) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampler(bits);
    slot->state = bits;
  }
  return name;
}

GpuSlot* GlesGraphicsDevice::UploadTexture(const Texture2D& t2d) {
  // An up-to-date copy is returned before the pixels are asked for, since the texture may no
  // longer hold them in memory.
  if (GpuSlot* found = resources_->Find(t2d.GpuHandle()); found && found->version == t2d.Version()) return found;
  // The pixels first: when another device holds the only copy, they come back from it before the
  // handle leaves it for this device.
  const Image& img = t2d.PixelsForUpload();
  // Reading them back from another device's copy made that device's context current.
  makeCurrent_();
  GpuSlot* slot = &resources_->Acquire(t2d.GpuHandle(), GpuResourceKind::Texture);
  if (!slot->objects[0]) glGenTextures(1, &slot->objects[0]);
  BindTexture(UPLOAD_TEXTURE_UNIT, slot->objects[0]);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const auto storage = static_cast<std::uint32_t>(StorageOnGpu(t2d));
  // For textures, count holds the storage kind. The same size and kind allow the pixels to be
  // replaced in place; going from one byte a pixel to four needs new storage even at the same
  // size.
  const bool sameStorage = slot->width == img.width && slot->height == img.height && slot->count == storage;
  std::size_t bytes = img.rgba.size();
  if (storage == static_cast<std::uint32_t>(TextureStorage::WhiteAlpha)) {
    // Only the coverage goes up; the swizzle reads it back as white with that alpha.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(img.width) * img.height);
    for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = img.rgba[i * 4 + 3];
    bytes = alpha.size();
    if (sameStorage) {
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width, img.height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    }
  } else if (sameStorage) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  }
  if (!sameStorage) {
    SetSwizzle(storage == static_cast<std::uint32_t>(TextureStorage::WhiteAlpha));
    slot->width = img.width;
    slot->height = img.height;
    slot->count = storage;
  }
  // Fresh pixels need fresh smaller copies. The sampler is set here too, so that the first draw
  // (which may be frames later, after an upload ahead) finds nothing left to do.
  const std::uint32_t bits = SamplerBits(t2d);
  if (bits & SAMPLER_MIPMAPS) glGenerateMipmap(GL_TEXTURE_2D);
  if (slot->state != bits) {
    ApplySampler(bits);
    slot->state = bits;
  }
  slot->version = t2d.Version();
  ++stats_.textureUploads;
  stats_.uploadedBytes += bytes;
  // The destructor uses this pointer to hand pixels back when the texture no longer holds them; it
  // stays null when Uploaded() returns false.
  slot->pixelsOf = t2d.Uploaded() ? &t2d : nullptr;
  return slot;
}

TextureStorage GlesGraphicsDevice::StorageOnGpu(const Texture2D& t2d) {
  // Without swizzles a one-channel texture would read as red: the browser keeps RGBA.
  return HAS_SWIZZLES ? t2d.Storage() : TextureStorage::Rgba;
}

void GlesGraphicsDevice::SetSwizzle(bool whiteAlpha) {
#ifndef __EMSCRIPTEN__
  // In the one-channel form red holds the coverage, so a byte of 128 is sampled as white with an
  // alpha of about 0.5. The other form is GL's default mapping.
  const GLint colour = whiteAlpha ? GL_ONE : GL_RED;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, colour);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, whiteAlpha ? GL_ONE : GL_GREEN);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, whiteAlpha ? GL_ONE : GL_BLUE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, whiteAlpha ? GL_RED : GL_ALPHA);
#else
  (void)whiteAlpha;
#endif
}

void GlesGraphicsDevice::WarmMipmapMaking() {
  // A software rasteriser makes smaller copies by drawing, through code it compiles on first use:
  // a tenth of a second or more, which would land on the frame of the first trilinear upload.
  // Making a tiny picture's copies here compiles it on the first frame instead. Only the game's
  // trilinear pictures are warmed for (RGBA, sides of powers of two: its detail textures); a GPU's
  // driver has that code ready, and there this costs microseconds.
  mipmapsWarm_ = true;
  GLuint name = 0;
  glGenTextures(1, &name);
  BindTexture(UPLOAD_TEXTURE_UNIT, name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const std::uint8_t zeros[4 * 4 * 4] = {};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros);
  glGenerateMipmap(GL_TEXTURE_2D);
  BindTexture(UPLOAD_TEXTURE_UNIT, 0);
  glDeleteTextures(1, &name);
}

// Uploads queued pictures until the budget is reached and returns how many really went up. The
// budget is checked before each picture, so it can be overshot: with 600000 bytes and RGBA
// pictures of 256x256 (262144 bytes each), three go up, 786432 bytes in all.
std::size_t GlesGraphicsDevice::UploadAhead(std::size_t byteBudget) {
  makeCurrent_();
  if (!mipmapsWarm_) WarmMipmapMaking();
  std::size_t uploads = 0;
  const std::uint64_t before = stats_.uploadedBytes;
  // At least one a call, so a picture bigger than the budget still goes up ahead of its draw.
  while (uploads == 0 || stats_.uploadedBytes - before < byteBudget) {
    const bool any = Texture2D::UploadNextQueued([&](const Texture2D& t) {
      if (t.Width() <= 0 || t.Height() <= 0) return;
      const int made = stats_.textureUploads;
      UploadTexture(t);
      if (stats_.textureUploads != made) ++uploads;
    });
    if (!any) break;
  }
  return uploads;
}

// Copies a texture's pixels out through a temporary framebuffer, because GL ES 3 has no call that
// reads a texture directly. It can be reached through the pixel reader while another device's
// context is current, so it makes its own current first. On failure it returns false and leaves
// out as it was.
bool GlesGraphicsDevice::ReadTexturePixels(const GpuSlot& slot, Image& out) {
  if (slot.kind != GpuResourceKind::Texture || !slot.objects[0] || slot.width <= 0 || slot.height <= 0) return false;
  makeCurrent_();
  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  // Bound without BindFramebuffer, so state_.fbo and currentFbo_ still name the pass's framebuffer
  // and can be used to restore it.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.objects[0], 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    out.width = slot.width;
    out.height = slot.height;
    out.rgba.assign(static_cast<std::size_t>(slot.width) * slot.height * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, slot.width, slot.height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    // A one-channel copy reads as (coverage, 0, 0, 1): make it the white picture it was.
    if (slot.count == static_cast<std::uint32_t>(TextureStorage::WhiteAlpha)) {
      for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
        // A pixel read as (200, 0, 0, 255) becomes (255, 255, 255, 200). Alpha is copied first
        // because the next line overwrites red.
        out.rgba[i + 3] = out.rgba[i];
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
      }
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, state_.fbo == ~0u ? currentFbo_ : state_.fbo);
  glDeleteFramebuffers(1, &fbo);
  if (!complete) Log::Error("GL: a {}x{} texture cannot be read back", slot.width, slot.height);
  return complete;
}

GlesGraphicsDevice::TextureBinding GlesGraphicsDevice::ResolveTexture(int id, const Material& material,
                                                                      const MaterialPropertyBlock* block,
                                                                      GLuint fallback) {
  const Texture* texture = nullptr;
  Vector4 st(1, 1, 0, 0);
  if (const PropertySheet::Entry* e = material.Properties().Find(id); e && e->type == PropertyType::Texture) {
    texture = e->texture.get();
    st = e->value;
  }
  // The block overrides the material part by part. A block that sets only scale and offset keeps
  // the material's texture, and one that sets only the texture keeps the material's scale and
  // offset.
  if (const PropertySheet::Entry* e = FindIn(block, id); e && e->type == PropertyType::Texture) {
    if (e->parts & PropertySheet::TEXTURE) texture = e->texture.get();
    if (e->parts & PropertySheet::SCALE_OFFSET) st = e->value;
  }
  return {PrepareTexture(texture, fallback), st};
}

// Builds programs on first use and keeps them in pairs, the grey one second: a kind of value 3
// uses index 6, or 7 when grey. Null means that the build failed, now or earlier, and the draw has
// to be given up.
GlesProgram* GlesGraphicsDevice::UseProgram(GlesProgramKind kind, bool grey) {
  const int k = static_cast<int>(kind) * 2 + (grey ? 1 : 0);
  GlesProgram& p = programs_[k];
  if (!p.Id()) {
    if (programFailed_[k]) return nullptr;
    // Compiling binds the program, so the cache must hear about it.
    programFailed_[k] = !p.Build(kind, grey);
    state_.program = p.Id() ? p.Id() : ~0u;
    if (programFailed_[k]) return nullptr;
  }
  if (state_.program != p.Id()) {
    glUseProgram(p.Id());
    state_.program = p.Id();
  }
  return &p;
}

// ---- Draws -----------------------------------------------------------------------------------

bool GlesGraphicsDevice::Greyed(const Material& material, const MaterialPropertyBlock* block) {
  return ResolveVector(Shader::BW_BLEND_ID, material, block, Vector4(0)).x != 0.0f;
}

// Needs p to be the program in use, because glUniform calls write to the current program; the
// draws call UseProgram before this. The override is for Blit: its source takes the place of the
// material's main texture, with unscaled coordinates.
void GlesGraphicsDevice::ApplyCommonUniforms(GlesProgram& p, const Material& material,
                                             const MaterialPropertyBlock* block, const Texture* mainTextureOverride) {
  Vector4 color = ResolveVector(Shader::COLOR_ID, material, block, Vector4(1));
  glUniform4fv(p.color, 1, glm::value_ptr(color));
  glUniform1f(p.bwBlend, ResolveVector(Shader::BW_BLEND_ID, material, block, Vector4(0)).x);
  if (mainTextureOverride) {
    BindTexture(MAIN_TEXTURE_UNIT, PrepareTexture(mainTextureOverride, whiteTexture_));
    glUniform4f(p.mainTexST, 1, 1, 0, 0);
  } else {
    TextureBinding main = ResolveTexture(Shader::MAIN_TEX_ID, material, block, whiteTexture_);
    BindTexture(MAIN_TEXTURE_UNIT, main.name);
    glUniform4fv(p.mainTexST, 1, glm::value_ptr(main.scaleOffset));
  }
}

// Transparent surfaces are tested against depth but do not write it, so they do not hide what is
// drawn behind them later.
void GlesGraphicsDevice::ApplyMaterialState(const Material& material, bool depthTest) {
  SetBlend(material.GetBlendMode());
  SetCull(material.GetCullMode());
  // Nothing lies behind a background, so its depth would only be written to be passed over.
  SetDepth(depthTest, depthTest && material.GetBlendMode() == BlendMode::Opaque && !material.IsBackground());
}

void GlesGraphicsDevice::DrawMesh(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block,
                                  const Matrix4x4& model, const Matrix4x4& view, const Matrix4x4& proj,
                                  const LightInfo& light) {
  if (mesh.VertexCount() == 0 || mesh.Triangles().size() < 3) return;
  const GpuSlot* slot = PrepareMesh(mesh);
  if (slot->count == 0) return;
  const bool lit = material.GetShader().Kind() == ShaderKind::Standard;
  // A picture that is missing or has no area comes back as whiteTexture_, so comparing names tells
  // whether there is anything to sample. The call also uploads the picture before the program is
  // chosen.
  const bool textured = ResolveTexture(Shader::MAIN_TEX_ID, material, block, whiteTexture_).name != whiteTexture_;
  GlesProgramKind kind = textured ? GlesProgramKind::Unlit : GlesProgramKind::UnlitPlain;
  TextureBinding bump{};
  float specular = 0.0f, metallic = 0.0f;
  if (lit) {
    bump = ResolveTexture(Shader::BUMP_MAP_ID, material, block, 0);
    specular = ResolveVector(Shader::SPECULAR_ID, material, block, Vector4(0)).x;
    metallic = ResolveVector(Shader::METALLIC_ID, material, block, Vector4(0)).x;
    kind = LitKind((bump.name ? LIT_BUMP : 0) | (specular > 0.0f || metallic > 0.0f ? LIT_SHINY : 0) |
                   (textured ? LIT_TEXTURED : 0));
  }
  GlesProgram* p = UseProgram(kind, Greyed(material, block));
  if (!p) return;

  ApplyCommonUniforms(*p, material, block, nullptr);
  const Matrix4x4 viewProj = proj * view;
  glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(model));
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  if (lit) {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a model
    // stretched by 2 in x needs the x of its normals multiplied by 0.5.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (bump.name) {
      glUniform4fv(p->bumpMapST, 1, glm::value_ptr(bump.scaleOffset));
      BindTexture(BUMP_TEXTURE_UNIT, bump.name);
    }
    // The shader wants the direction towards the light.
    const float len = glm::length(light.direction);
    // The light's direction is the way it travels, so it is normalised and turned round. A zero
    // direction cannot be normalised, and straight up is used instead.
    const Vector3 toLight = len > 0.0f ? -light.direction / len : Vector3(0, 1, 0);
    glUniform3fv(p->lightDir, 1, glm::value_ptr(toLight));
    glUniform3f(p->lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
                light.color.b * light.intensity);
    glUniform3f(p->ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    if (p->cameraPos >= 0) {
      const Vector3 eye = Vector3(glm::inverse(view)[3]);
      glUniform3fv(p->cameraPos, 1, glm::value_ptr(eye));
      glUniform1f(p->specular, specular);
      glUniform1f(p->glossiness, ResolveVector(Shader::GLOSSINESS_ID, material, block, Vector4(0.5f)).x);
      glUniform1f(p->metallic, metallic);
    }
  }
  ApplyMaterialState(material, true);
  BindVertexArray(slot->objects[MESH_VAO]);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(slot->count), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  if (!target_) ++stats_.screenDrawCalls;
  stats_.triangles += slot->count / 3;
}

// Uploads and draws short-lived vertices through the line stream, for both DrawLine and Blit. The
// index upload relies on lineStream_.vao being bound, which brings its index buffer along.
// Triangles are left for the caller to count.
void GlesGraphicsDevice::DrawStream(GLenum mode, std::span<const StreamVertex> vertices,
                                    std::span<const std::uint32_t> indices) {
  BindVertexArray(lineStream_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, lineStream_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
  stats_.uploadedBytes += vertices.size_bytes();
  if (indices.empty()) {
    glDrawArrays(mode, 0, static_cast<GLsizei>(vertices.size()));
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STREAM_DRAW);
    stats_.uploadedBytes += indices.size_bytes();
    glDrawElements(mode, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
  }
  ++stats_.drawCalls;
  if (!target_) ++stats_.screenDrawCalls;
}

// Turns the points into a triangle strip with two vertices a point, half the width to either side,
// facing the camera. It needs at least two points, and the negated width test also turns away NaN.
void GlesGraphicsDevice::DrawLine(std::span<const Vector3> points, float width, const Material& material,
                                  const MaterialPropertyBlock* block, const Matrix4x4& view, const Matrix4x4& proj,
                                  const Vector3& cameraPosition, LineTextureMode mode) {
  const std::size_t n = points.size();
  if (n < 2 || !(width > 0.0f)) return;
  GlesProgram* p = UseProgram(GlesProgramKind::Unlit, Greyed(material, block));
  if (!p) return;

  // The total is used only to stretch the texture once along the line. For points at x 0, 1 and 4,
  // Stretch gives u 0, 0.25 and 1; any other mode, with a width of 0.5, gives 0, 2 and 8, so the
  // picture repeats in step with the width.
  float total = 0.0f;
  for (std::size_t i = 1; i < n; ++i) total += glm::distance(points[i - 1], points[i]);
  // The camera's up axis, for points seen exactly end-on.
  const Vector3 viewUp(view[0][1], view[1][1], view[2][1]);
  streamScratch_.resize(n * 2);
  float along = 0.0f;
  Vector3 lastSide(0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0) along += glm::distance(points[i - 1], points[i]);
    // An inner point takes its direction from the previous point to the next, so the two segments
    // at a joint share one pair of vertices; the ends use their only segment.
    Vector3 dir = points[i < n - 1 ? i + 1 : i] - points[i > 0 ? i - 1 : i];
    Vector3 side = glm::cross(dir, cameraPosition - points[i]);
    if (glm::length(side) < 1e-8f) side = glm::cross(dir, viewUp);
    // Repeated points can give a zero direction, and normalising that would give NaN, so the
    // previous side is kept. For the first point that is zero, and the strip starts as a single
    // point.
    if (glm::length(side) < 1e-8f)
      side = lastSide;
    else
      side = glm::normalize(side) * (width * 0.5f);
    lastSide = side;
    float u = mode == LineTextureMode::Stretch ? (total > 0.0f ? along / total : 0.0f) : along / width;
    streamScratch_[i * 2] = {points[i] - side, {u, 0.0f}, Color::White()};
    streamScratch_[i * 2 + 1] = {points[i] + side, {u, 1.0f}, Color::White()};
  }

  ApplyCommonUniforms(*p, material, block, nullptr);
  const Matrix4x4 identity(1.0f), viewProj = proj * view;
  glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  ApplyMaterialState(material, true);
  DrawStream(GL_TRIANGLE_STRIP, streamScratch_, {});
  stats_.triangles += (n - 1) * 2;
}

void GlesGraphicsDevice::DrawParticles(std::span<const Billboard> particles, const Material& material,
                                       const Matrix4x4& view, const Matrix4x4& proj) {
  if (particles.empty()) return;
  GlesProgram* p = UseProgram(GlesProgramKind::Unlit, Greyed(material, nullptr));
  if (!p) return;

  // Rows 0 and 1 of the view's rotation are the camera's right and up axes in the world, since the
  // inverse of a rotation is its transpose. Squares built from these face the camera.
  const Vector3 right(view[0][0], view[1][0], view[2][0]);
  const Vector3 up(view[0][1], view[1][1], view[2][1]);
  streamScratch_.resize(particles.size() * 4);
  for (std::size_t i = 0; i < particles.size(); ++i) {
    const Billboard& b = particles[i];
    const float radians = b.rotation * Mathf::Deg2Rad, half = b.size * 0.5f;
    // Rotates the axes and scales them by half the size in one step. With size 2, rotation 0
    // leaves r as right and u as up; at 90 degrees r is up and u is minus right, a
    // counter-clockwise turn on screen.
    const float c = std::cos(radians) * half, s = std::sin(radians) * half;
    const Vector3 r = right * c + up * s, u = up * c - right * s;
    StreamVertex* v = &streamScratch_[i * 4];
    v[0] = {b.position - r - u, {0, 0}, b.color};
    v[1] = {b.position + r - u, {1, 0}, b.color};
    v[2] = {b.position - r + u, {0, 1}, b.color};
    v[3] = {b.position + r + u, {1, 1}, b.color};
  }

  ApplyCommonUniforms(*p, material, nullptr, nullptr);
  const Matrix4x4 identity(1.0f), viewProj = proj * view;
  glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  SetBlend(material.GetBlendMode());
  SetCull(CullMode::Off);
  SetDepth(true, false);

  BindVertexArray(particleStream_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, particleStream_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamScratch_.size() * sizeof(StreamVertex)),
               streamScratch_.data(), GL_STREAM_DRAW);
  stats_.uploadedBytes += streamScratch_.size() * sizeof(StreamVertex);
  // The quad index pattern never changes; it is only extended when more billboards come.
  if (particles.size() > particleIndexCapacity_) {
    // Capacity doubles from 64, so 100 billboards make room for 128, or 768 indices. They go into
    // the particle vertex array's own index buffer, which stays filled between calls; that is why
    // the array is bound first.
    std::size_t capacity = particleIndexCapacity_ ? particleIndexCapacity_ : 64;
    while (capacity < particles.size()) capacity *= 2;
    std::vector<std::uint32_t> indices(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
      const std::uint32_t b = q * 4, k[6] = {b, b + 1, b + 2, b + 2, b + 1, b + 3};
      std::memcpy(&indices[q * 6], k, sizeof(k));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    stats_.uploadedBytes += indices.size() * sizeof(std::uint32_t);
    particleIndexCapacity_ = capacity;
  }
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(particles.size() * 6), GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  if (!target_) ++stats_.screenDrawCalls;
  stats_.triangles += particles.size() * 2;
}

void GlesGraphicsDevice::DrawUI(std::span<const UIVertex> vertices, std::span<const std::uint32_t> indices,
                                const Texture* texture, const Matrix4x4& ortho, const std::optional<RectInt>& scissor) {
  if (vertices.empty() || indices.size() < 3) return;
  // The check runs before any GL call, because an index past the end would read outside the vertex
  // buffer. One bad index drops the whole batch.
  for (std::uint32_t index : indices) {
    if (index >= vertices.size()) {
      Log::Error("DrawUI: index {} is past the batch's {} vertices; not drawn", index, vertices.size());
      return;
    }
  }
  const GLuint textureName = PrepareTexture(texture, whiteTexture_);
  GlesProgram* p =
      UseProgram(textureName == whiteTexture_ ? GlesProgramKind::UnlitPlain : GlesProgramKind::Unlit, false);
  if (!p) return;
  const Matrix4x4 identity(1.0f);
  glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(ortho));
  // Uniforms keep their values in a program between draws, and mesh and line draws share these
  // programs, so colour, blend and scale are set back to neutral.
  glUniform4f(p->color, 1, 1, 1, 1);
  glUniform1f(p->bwBlend, 0.0f);
  glUniform4f(p->mainTexST, 1, 1, 0, 0);
  BindTexture(MAIN_TEXTURE_UNIT, textureName);
  SetBlend(BlendMode::AlphaBlend);
  SetCull(CullMode::Off);
  SetDepth(false, false);
  SetScissor(scissor ? &*scissor : nullptr);

  BindVertexArray(uiStream_.vao);
  glBindBuffer(GL_ARRAY_BUFFER, uiStream_.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(), GL_STREAM_DRAW);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size() - indices.size() % 3), GL_UNSIGNED_INT, nullptr);
  // DrawMesh, DrawLine, DrawParticles and Blit do not set a scissor, so one left on would clip
  // them.
  SetScissor(nullptr);
  ++stats_.drawCalls;
  if (!target_) ++stats_.screenDrawCalls;
  stats_.triangles += indices.size() / 3;
  stats_.uploadedBytes += vertices.size_bytes() + indices.size_bytes();
}

// Draws the source over the current viewport with the given material, or with blitMaterial_ when
// there is none. A Standard material gets the lit program with a texture only, so no highlight or
// normal map uniforms have to be set. Depth is neither tested nor written.
void GlesGraphicsDevice::Blit(const Texture& source, const Material* material) {
  const Material& m = material ? *material : blitMaterial_;
  const GlesProgramKind kind =
      m.GetShader().Kind() == ShaderKind::Standard ? LitKind(LIT_TEXTURED) : GlesProgramKind::Unlit;
  GlesProgram* p = UseProgram(kind, Greyed(m, nullptr));
  if (!p) return;
  ApplyCommonUniforms(*p, m, nullptr, &source);
  const Matrix4x4 identity(1.0f);
  glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(identity));
  glUniformMatrix4fv(p->viewProj, 1, GL_FALSE, glm::value_ptr(identity));
  if (IsLit(kind)) {
    // A lit material over a flat quad shows its albedo: full ambient, no light, no normal map.
    const glm::mat3 normalMatrix(1.0f);
    glUniformMatrix3fv(p->normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform3f(p->lightDir, 0, 0, 1);
    glUniform3f(p->lightColor, 0, 0, 0);
    glUniform3f(p->ambient, 1, 1, 1);
  }
  SetBlend(m.GetBlendMode());
  SetCull(CullMode::Off);
  SetDepth(false, false);
  const StreamVertex quad[4] = {
      {{-1, -1, 0}, {0, 0}, Color::White()},
      {{1, -1, 0}, {1, 0}, Color::White()},
      {{-1, 1, 0}, {0, 1}, Color::White()},
      {{1, 1, 0}, {1, 1}, Color::White()},
  };
  DrawStream(GL_TRIANGLE_STRIP, quad, {});
  stats_.triangles += 2;
}

// Copies colour into the current target without running a shader. The source is refused when its
// size differs, when it has no framebuffer or when it is the target itself, since this copy
// neither scales nor overlaps. Depth is left as it was.
void GlesGraphicsDevice::CopyColorFrom(const RenderTexture& source) {
  const GpuSlot* slot = PrepareRenderTarget(source);
  if (slot->width != targetWidth_ || slot->height != targetHeight_ || !slot->objects[TARGET_FBO] ||
      slot->objects[TARGET_FBO] == currentFbo_) {
    Log::Error("GL: a copy of {}x{} into a target of {}x{}", slot->width, slot->height, targetWidth_, targetHeight_);
    return;
  }
  // Same size, same format, no filtering and no scissor (a blit obeys it): the driver can copy
  // the memory as it is.
  SetScissor(nullptr);
  // This has to come before the read bind below, because BindFramebuffer binds GL_FRAMEBUFFER,
  // which sets the read side as well as the draw side.
  if (!target_ && backbufferKind_ == Backbuffer::Offscreen) UseSpareBackbuffer();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, slot->objects[TARGET_FBO]);
  glBlitFramebuffer(0, 0, targetWidth_, targetHeight_, 0, 0, targetWidth_, targetHeight_, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  // state_.fbo stands for both sides of GL_FRAMEBUFFER, so the read side is put back to keep the
  // cache true.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, currentFbo_);
  if (!target_) ++stats_.colorCopies;
}

void GlesGraphicsDevice::UseSpareBackbuffer() {
  // The copy replaces every pixel's colour, so it may as well land in another colour buffer: a
  // software rasteriser copies on the calling thread, and first waits for every frame queued if
  // any of them still counts as drawing into the copy's buffer. The frame in flight draws into the
  // last buffer; the rasteriser also counts a finished frame as drawing into its buffer until it
  // reuses that frame's records, which it does while a later frame is being made. So the buffer
  // of the frame before the one in flight may still count, and only the one before that is sure
  // to be free: three buffers taken in turn, the oldest next. Without spares (the driver refused
  // them when the back buffer was made) the copy lands in the back buffer and waits.
  if (!spares_[0].fbo) return;
  // With back buffer A and spares B and C, the first call moves to B and leaves C, A; the next
  // moves to C and leaves A, B; the third is back at A.
  const ColorBuffer oldest = spares_[0];
  spares_[0] = spares_[1];
  spares_[1] = {backbufferFbo_, backbufferColor_};
  backbufferFbo_ = oldest.fbo;
  backbufferColor_ = oldest.color;
  BindFramebuffer(backbufferFbo_);
}

bool GlesGraphicsDevice::CreateSpareBackbuffers() {
  for (ColorBuffer& spare : spares_) {
    if (!MakeBackbufferColor(spare.color, spare.fbo, "spare backbuffer")) {
      // It is both spares or none: UseSpareBackbuffer tests only spares_[0], so a single spare
      // must not remain.
      FreeSpareBackbuffers();
      BindFramebuffer(backbufferFbo_);
      return false;
    }
    // Cleared now, so the rasteriser's threads touch its memory with the frame being made, not
    // the first copy on this thread, which would come with the first frame of a scene, already
    // its heaviest.
    SetScissor(nullptr);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  BindFramebuffer(backbufferFbo_);
  return true;
}

void GlesGraphicsDevice::FreeSpareBackbuffers() {
  for (ColorBuffer& spare : spares_) {
    if (spare.fbo) glDeleteFramebuffers(1, &spare.fbo);
    if (spare.color) glDeleteRenderbuffers(1, &spare.color);
    spare = {};
  }
}

// ---- State cache -----------------------------------------------------------------------------

void GlesGraphicsDevice::BindFramebuffer(GLuint fbo) {
  // Recorded even when the bind is skipped. currentFbo_ is the framebuffer wanted, and unlike
  // state_.fbo it survives ForgetBindings, so PrepareRenderTarget and ReadTexturePixels can return
  // to it.
  currentFbo_ = fbo;
  if (state_.fbo == fbo) return;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  state_.fbo = fbo;
}

void GlesGraphicsDevice::BindVertexArray(GLuint vao) {
  if (state_.vao == vao) return;
  glBindVertexArray(vao);
  state_.vao = vao;
}

void GlesGraphicsDevice::BindTexture(GLint unit, GLuint name) {
  if (state_.textures[unit] == name) return;
  if (state_.activeUnit != unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    state_.activeUnit = unit;
  }
  glBindTexture(GL_TEXTURE_2D, name);
  state_.textures[unit] = name;
}

void GlesGraphicsDevice::SetBlend(BlendMode blend) {
  if (state_.blend == static_cast<int>(blend)) return;
  state_.blend = static_cast<int>(blend);
  switch (blend) {
    case BlendMode::Opaque: glDisable(GL_BLEND); break;
    case BlendMode::AlphaBlend:
      glEnable(GL_BLEND);
      // Alpha accumulates as coverage, so UI drawn into a render texture composites correctly.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Adds the source's colour weighted by its alpha and leaves the target's alpha unchanged, so
      // additive draws do not make a render texture more opaque.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      break;
  }
}

void GlesGraphicsDevice::SetCull(CullMode cull) {
  if (state_.cull == static_cast<int>(cull)) return;
  state_.cull = static_cast<int>(cull);
  if (cull == CullMode::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
}

// Test and write are cached apart, but GL writes no depth from draws while the test is disabled,
// whatever the mask says. The mask alone still matters to glClear, which is why Clear opens it
// without changing the test.
void GlesGraphicsDevice::SetDepth(bool test, bool write) {
  if (state_.depthTest != static_cast<int>(test)) {
    test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    state_.depthTest = test;
  }
  if (state_.depthWrite != static_cast<int>(write)) {
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    state_.depthWrite = write;
  }
}

// Null switches the scissor off. The rectangle itself is not cached, so it is set at each call.
// Negative sides become 0, because glScissor answers them with an error and keeps the old
// rectangle.
void GlesGraphicsDevice::SetScissor(const RectInt* rect) {
  if (rect) {
    if (!state_.scissor) glEnable(GL_SCISSOR_TEST);
    glScissor(rect->x, rect->y, rect->width > 0 ? rect->width : 0, rect->height > 0 ? rect->height : 0);
    state_.scissor = true;
  } else if (state_.scissor) {
    glDisable(GL_SCISSOR_TEST);
    state_.scissor = false;
  }
}

// Marks the vertex array, texture and framebuffer bindings as unknown, so that the next bind of
// each reaches GL. The marker is ~0u because 0 is a real binding. The program is left alone, since
// freeing slots deletes no programs.
void GlesGraphicsDevice::ForgetBindings() {
  state_.vao = ~0u;
  state_.textures[0] = state_.textures[1] = state_.textures[2] = ~0u;
  state_.fbo = ~0u;
}

}  // namespace sw
