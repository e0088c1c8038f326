#pragma once
#include "platform/core/object.h"
#include "platform/render/billboard.h"
#include "platform/render/bounds.h"
#include "platform/render/graphics_device.h"
#include "platform/render/material_property_block.h"

#include <atomic>
#include <memory>
#include <vector>

namespace sw {

class Camera;
class Material;
class Mesh;

/// A filter's mesh: a shared pointer that counts every change of any filter's mesh, so that whoever
/// keeps boxes made from many filters' meshes learns of a change without reading every filter.
class SharedMeshSlot {
 public:
  SharedMeshSlot() = default;
  SharedMeshSlot(const SharedMeshSlot& other) : mesh_(other.mesh_) { NoteChange(); }
  SharedMeshSlot& operator=(const SharedMeshSlot& other) { return *this = other.mesh_; }
  SharedMeshSlot& operator=(std::shared_ptr<Mesh> mesh) {
    if (mesh != mesh_) {
      mesh_ = std::move(mesh);
      NoteChange();
    }
    return *this;
  }
  operator const std::shared_ptr<Mesh>&() const { return mesh_; }
  Mesh* get() const { return mesh_.get(); }
  Mesh* operator->() const { return mesh_.get(); }
  Mesh& operator*() const { return *mesh_; }
  explicit operator bool() const { return mesh_ != nullptr; }
  friend bool operator==(const SharedMeshSlot& a, const SharedMeshSlot& b) { return a.mesh_ == b.mesh_; }
  friend bool operator==(const SharedMeshSlot& a, const std::shared_ptr<Mesh>& b) { return a.mesh_ == b; }

  /// Increases whenever any filter's mesh is replaced.
  static std::uint64_t AnyChangeCount() { return changes_.load(std::memory_order_relaxed); }

 private:
  static void NoteChange() { changes_.fetch_add(1, std::memory_order_relaxed); }
  std::shared_ptr<Mesh> mesh_;
  static inline std::atomic<std::uint64_t> changes_{0};
};

class MeshFilter : public Component {
 public:
  SharedMeshSlot sharedMesh;
};

class Renderer : public Component {
 public:
  /// What the scene renderer draws for it, fixed by the class (it asks this rather than casting
  /// every renderer every frame).
  enum class Kind : std::uint8_t { Mesh, Line, Particles };

  std::shared_ptr<Material> sharedMaterial;
  Kind kind() const { return kind_; }
  /// Copied: later changes to the caller's block need another SetPropertyBlock.
  void SetPropertyBlock(const MaterialPropertyBlock& block) {
    block_ = block;
    hasBlock_ = true;
  }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
  bool HasPropertyBlock() const { return hasBlock_; }
  const MaterialPropertyBlock* PropertyBlock() const { return hasBlock_ ? &block_ : nullptr; }
  /// Increases from one enabled renderer to the next: the order in which the scene's renderers
  /// are listed, which breaks ties between equally distant draws.
  std::uint64_t EnableOrder() const { return enableOrder_; }

 protected:
  explicit Renderer(Kind kind) : kind_(kind) {}
  void OnEnable() override;
  void OnDisable() override;

 private:
  MaterialPropertyBlock block_;
  bool hasBlock_ = false;
  Kind kind_;
  std::uint64_t enableOrder_ = 0;
};

/// Draws the MeshFilter's mesh on the same object.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() : Renderer(Kind::Mesh) {}
  /// The MeshFilter on the same object (looked up once it exists), or null.
  MeshFilter* filter();
  /// The nearest moving frame above this renderer (Transform::SetMovingFrame), or null.
  const Transform* Frame();
  /// The box around mesh's bounds in frame's space, kept until the mesh or anything between
  /// this renderer and the frame changes: the frame's own moves leave it as it is.
  const Bounds& BoundsInFrame(const Transform& frame, const Mesh& mesh);

 private:
  Ref<MeshFilter> filter_;
  const Transform* frame_ = nullptr;
  std::uint64_t frameParents_ = ~std::uint64_t{0};
  const Mesh* boundsMesh_ = nullptr;
  std::uint64_t boundsVersion_ = 0;
  std::uint64_t boundsEdits_ = 0;
  const Transform* boundsFrame_ = nullptr;
  Bounds frameBounds_;
};

/// A camera-facing ribbon through world points (the thread).
class LineRenderer : public Renderer {
 public:
  LineRenderer() : Renderer(Kind::Line) {}
  std::vector<Vector3> positions;
  float width = 0.02f;
  LineTextureMode textureMode = LineTextureMode::Tile;
  void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
  void SetPosition(int i, const Vector3& p);
};

/// Small burst and stream effects: billboards with a lifetime, drawn after the opaque scene.
class ParticleSystem : public Renderer {
 public:
  ParticleSystem() : Renderer(Kind::Particles) {}
  float startLifetime = 0.8f;
  float startSpeedMin = 1.0f, startSpeedMax = 2.5f;
  float startSizeMin = 0.05f, startSizeMax = 0.12f;
  Color startColor = Color::White();
  /// Colour multiplier over normalized age: alpha fades to this at the end.
  float endAlpha = 0.0f;
  float endSizeFactor = 0.3f;
  Vector3 gravity{0, -3.0f, 0};
  int burstCount = 24;
  float emissionRate = 0;  // per second, while playing
  bool playOnEnable = true;
  float duration = 0.3f;
  bool loop = false;

  void Play();
  void Stop();
  void Emit(int count);
  bool IsAlive() const { return !particles_.empty() || playing_; }
  /// This frame's quads; the storage is reused from frame to frame.
  const std::vector<Billboard>& Billboards();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Particle {
    Vector3 position, velocity;
    float age, lifetime, size, rotation;
  };
  std::vector<Particle> particles_;
  std::vector<Billboard> billboards_;
  bool playing_ = false;
  float playTime_ = 0;
  float emitAccumulator_ = 0;
  std::uint32_t seed_ = 12345;
};

/// Draws every active camera (by depth) with the renderers its mask sees, leaving out meshes
/// whose bounds lie wholly outside its view. The mesh renderers below a moving frame are held in
/// runs of a few, each with a box around its members' boxes in the frame's space: a run whose box
/// is out of view is passed over without reading its members, so a long coil costs what the
/// rings in view cost. The pictures are those of a test of every renderer on its own.
class SceneRenderer {
 public:
  /// The screen is cleared once a frame: by the first camera that draws to it when that camera
  /// clears to its colour, else to screenColor before anything is drawn on it (also when no
  /// camera draws to the screen at all).
  static void RenderCameras(GraphicsDevice& device, const Color& screenColor = Color::Black());
  /// Backgrounds (materials in a queue below Shader::OPAQUE_QUEUE) are drawn first, under
  /// everything, without depth writes. A camera that draws to the screen and clears it to its
  /// colour keeps its backgrounds' picture where the device says copies beat draws
  /// (GraphicsDevice::CopiesBeatDraws), and starts each frame from a copy of it while nothing that
  /// went into it changed (BackgroundKey): the view and projection, the back buffer's size, each
  /// background's matrix, mesh, material and property block, which backgrounds are drawn, the
  /// clear colour, the light, the device. On by default; off, every frame draws them.
  static void SetKeepsBackgrounds(bool keep);
  static bool KeepsBackgrounds();
  /// How many cameras keep a background picture now (each a back buffer's worth of colour).
  static std::size_t KeptBackgrounds();
  /// Draws the given renderers (those the camera's mask sees, active or not) through one camera
  /// into its target, now, clearing it as the camera says: for pictures made outside the frame's
  /// own render.
  static void RenderCamera(GraphicsDevice& device, const Camera& camera, const LightInfo& light,
                           const std::vector<Renderer*>& renderers);
  /// Whether a box in world space (centre and half size) can be seen through viewProj.
  static bool InView(const Matrix4x4& viewProj, const Vector3& center, const Vector3& extents);
  static std::vector<Renderer*> ActiveRenderers();
  /// The device this run's frames are drawn with, set by whoever owns the display (null until
  /// then): for content that renders off-screen outside the frame's render stage, such as icons.
  static void SetDevice(GraphicsDevice* device);
  static GraphicsDevice* Device();
  /// The scene's light as draws see it: the current light, or the neutral one without a light.
  static LightInfo SceneLight();
  /// How many runs of renderers below moving frames the last frame's render held, and how many
  /// of them had their boxes made again (for tests and benchmarks).
  struct GroupStats {
    std::size_t groups = 0;
    std::size_t remade = 0;
  };
  static GroupStats LastGroupStats();
};

}  // namespace sw
