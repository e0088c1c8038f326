#pragma once
// The GL ES 3.0 device, shared by the SDL window and the headless EGL display.
#include "platform/backends/sdl_gles/gles_program.h"
#include "platform/render/gpu_resource_table.h"
#include "platform/render/graphics_device.h"
#include "platform/render/material.h"
#include "platform/render/texture_2d.h"

#include <GLES3/gl3.h>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace sw {

class GlesGraphicsDevice final : public GraphicsDevice {
 public:
  /// Makes the device's context current if it is not; called before GL work that may follow
  /// another context's.
  using MakeCurrent = std::function<void()>;
  enum class Backbuffer : std::uint8_t {
    Default,    // framebuffer 0: a window's surface
    Offscreen,  // our own framebuffer object of exactly the backbuffer size
  };

  /// Null (and logs) when the current context is not GL ES 3.
  static std::unique_ptr<GlesGraphicsDevice> Create(MakeCurrent makeCurrent, Backbuffer backbuffer, int width,
                                                    int height);
  ~GlesGraphicsDevice() override;

  GraphicsBackend Backend() const override { return GraphicsBackend::Gles; }
  void BeginPass(RenderTexture* target) override;
  void SetViewport(const RectInt& viewport) override;
  void Clear(bool color, bool depth, const Color& clearColor) override;
  void DrawMesh(const Mesh& mesh, const Material& material, const MaterialPropertyBlock* block, const Matrix4x4& model,
                const Matrix4x4& view, const Matrix4x4& proj, const LightInfo& light) override;
  void DrawLine(std::span<const Vector3> points, float width, const Material& material,
                const MaterialPropertyBlock* block, const Matrix4x4& view, const Matrix4x4& proj,
                const Vector3& cameraPosition, LineTextureMode mode) override;
  void DrawParticles(std::span<const Billboard> particles, const Material& material, const Matrix4x4& view,
                     const Matrix4x4& proj) override;
  void DrawUI(std::span<const UIVertex> vertices, std::span<const std::uint32_t> indices, const Texture* texture,
              const Matrix4x4& ortho, const std::optional<RectInt>& scissor) override;
  void Blit(const Texture& source, const Material* material) override;
  void CopyColorFrom(const RenderTexture& source) override;
  bool CopiesBeatDraws() const override { return copiesBeatDraws_; }
  using GraphicsDevice::ReadPixels;
  void ReadPixels(const RectInt& rect, Image& out) override;
  void SetBackbufferSize(int width, int height) override;

  std::size_t LiveGpuResources() const override { return resources_->LiveCount(); }
  std::size_t UploadAhead(std::size_t byteBudget) override;

 private:
  /// Vertex of lines, particles and blits.
  struct StreamVertex {
    Vector3 position;
    Vector2 uv;
    Color color;
  };
  /// A sampled texture as resolved for one draw.
  struct TextureBinding {
    GLuint name;
    Vector4 scaleOffset;
  };
  /// Dynamic geometry: one vertex array with its own buffers, orphaned on every upload.
  struct Stream {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
  };

  GlesGraphicsDevice(MakeCurrent makeCurrent, Backbuffer backbuffer);
  bool Initialize(int width, int height);
  /// Whether this context's kept pictures are best copied rather than drawn again.
  bool JudgeCopies(std::string_view renderer);
  void CreateOffscreenBackbuffer();
  void DestroyOffscreenBackbuffer();
  /// Makes the spare colour buffer used longest ago the back buffer's, and the back buffer's a
  /// spare.
  void UseSpareBackbuffer();
  /// The offscreen back buffer's spare colour buffers, sharing its depth, cleared; false, with
  /// none made, if the driver refuses one.
  bool CreateSpareBackbuffers();
  void FreeSpareBackbuffers();
  /// An RGBA8 colour buffer of the back buffer's size and a framebuffer of it with the back
  /// buffer's depth; false, with both freed and the reason logged as `what`'s, if incomplete.
  bool MakeBackbufferColor(GLuint& color, GLuint& fbo, const char* what);
  void FreeReleased();
  void FreeSlot(GpuSlot& slot);

  const GpuSlot* PrepareMesh(const Mesh& mesh);
  GpuSlot* PrepareRenderTarget(const RenderTexture& target);
  GLuint PrepareTexture(const Texture* texture, GLuint fallback);
  /// Uploads the picture when this device has no copy of its current pixels.
  GpuSlot* UploadTexture(const Texture2D& texture);
  static TextureStorage StorageOnGpu(const Texture2D& texture);
  static void SetSwizzle(bool whiteAlpha);
  bool ReadTexturePixels(const GpuSlot& slot, Image& out);
  void WarmMipmapMaking();
  TextureBinding ResolveTexture(int id, const Material& material, const MaterialPropertyBlock* block, GLuint fallback);
  /// Whether a draw blends towards grey (its _bwBlend is not 0).
  static bool Greyed(const Material& material, const MaterialPropertyBlock* block);
  /// The program of that kind, with the blend towards grey if grey.
  GlesProgram* UseProgram(GlesProgramKind kind, bool grey);
  /// Sets colour, main texture and grey blend, shared by every program.
  void ApplyCommonUniforms(GlesProgram& program, const Material& material, const MaterialPropertyBlock* block,
                           const Texture* mainTextureOverride);
  void ApplyMaterialState(const Material& material, bool depthTest);
  void DrawStream(GLenum mode, std::span<const StreamVertex> vertices, std::span<const std::uint32_t> indices);

  // Cached GL state, so draws only touch what changes.
  void BindFramebuffer(GLuint fbo);
  void BindVertexArray(GLuint vao);
  void BindTexture(GLint unit, GLuint name);
  void SetBlend(BlendMode blend);
  void SetCull(CullMode cull);
  void SetDepth(bool test, bool write);
  void SetScissor(const RectInt* rect);
  void ForgetBindings();

  MakeCurrent makeCurrent_;
  Backbuffer backbufferKind_;
  std::shared_ptr<GpuResourceTable> resources_;
  GlesProgram programs_[GLES_PROGRAM_KIND_COUNT * 2];  // without and with grey, kind by kind
  bool programFailed_[GLES_PROGRAM_KIND_COUNT * 2] = {};
  GLuint whiteTexture_ = 0;
  GLuint backbufferFbo_ = 0;
  GLuint backbufferColor_ = 0;
  GLuint backbufferDepth_ = 0;
  // Spare colour buffers for the offscreen back buffer, sharing its depth, where copies beat
  // draws (see UseSpareBackbuffer), the one used longest ago first.
  struct ColorBuffer {
    GLuint fbo = 0;
    GLuint color = 0;
  };
  ColorBuffer spares_[2];
  GLuint currentFbo_ = 0;
  Stream lineStream_;
  Stream uiStream_;
  Stream particleStream_;
  std::size_t particleIndexCapacity_ = 0;
  bool copiesBeatDraws_ = false;
  bool mipmapsWarm_ = false;  // billboards the particle index buffer covers
  Material blitMaterial_{Shader::Get(ShaderKind::Blit)};

  // Scratch storage reused across draws, so that steady frames do not allocate.
  std::vector<float> packScratch_;
  std::vector<StreamVertex> streamScratch_;

  struct {
    GLuint program = ~0u;
    GLuint vao = ~0u;
    GLuint fbo = ~0u;
    GLuint textures[3] = {~0u, ~0u, ~0u};
    GLint activeUnit = -1;
    int blend = -1;
    int cull = -1;
    int depthTest = -1;
    int depthWrite = -1;
    bool scissor = false;
  } state_;
};

}  // namespace sw
