#include "platform/components/background_key.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/core/engine.h"
#include "platform/core/stable_sort.h"
#include "platform/core/time.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace sw {

namespace {
// The six clip planes read off the rows of a view and projection; a box is out when it lies
// wholly on the outer side of one of them. Read once per view, tested once per box.
struct ViewPlanes {
  Vector4 planes[6];
  explicit ViewPlanes(const Matrix4x4& viewProj) {
    const Vector4 row0(viewProj[0][0], viewProj[1][0], viewProj[2][0], viewProj[3][0]);
    const Vector4 row1(viewProj[0][1], viewProj[1][1], viewProj[2][1], viewProj[3][1]);
    const Vector4 row2(viewProj[0][2], viewProj[1][2], viewProj[2][2], viewProj[3][2]);
    const Vector4 row3(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    planes[0] = row3 + row0;
    planes[1] = row3 - row0;
    planes[2] = row3 + row1;
    planes[3] = row3 - row1;
    planes[4] = row3 + row2;
    planes[5] = row3 - row2;
  }
  bool Holds(const Vector3& center, const Vector3& extents) const {
    for (const Vector4& p : planes) {
      const Vector3 n(p);
      if (glm::dot(n, center) + p.w + glm::dot(glm::abs(n), extents) < 0.0f) return false;
    }
    return true;
  }
};
struct DrawItem {
  Renderer* r;
  float distance;
  // Where the renderer stands in the list it came from: equally distant draws keep that order.
  std::uint64_t order;
};
// A run of mesh renderers below one moving frame, consecutive in enable order (a coil's rings are
// made one after another up the coil, so a run is a short stretch of it), with a box in the
// frame's space around every member's box. The box is made again when a member's mesh or its
// bounds change, or when anything below the frame moves in it.
struct CullGroup {
  const Transform* frame;
  std::uint32_t first, count;  // into RenderModule::members
  Bounds box;
  bool always = false;  // a member's bounds are not current: the run is never left out whole
  bool empty = false;   // no member has a mesh: nothing to draw
  bool dirty = true;
  std::uint64_t frameEdits = 0;
};
constexpr std::uint32_t GROUP_SIZE = 16;
// A screen camera's backgrounds as last drawn, and what they were drawn from.
struct KeptBackground {
  const Camera* camera = nullptr;
  BackgroundKey key;
  std::shared_ptr<RenderTexture> picture;
};
struct RenderModule {
  std::vector<Camera*> cameras;  // enable order
  std::vector<Light*> lights;
  std::vector<Renderer*> renderers;  // enable order
  std::uint64_t enabled = 0;         // renderers ever enabled
  std::uint64_t membership = 0;      // changes whenever one is enabled or disabled
  // The renderers as the frame's render walks them: those in no run, then the runs.
  std::vector<Renderer*> loose;
  std::vector<MeshRenderer*> members;
  std::vector<CullGroup> groups;
  std::vector<std::pair<const Mesh*, std::uint32_t>> meshGroups;  // sorted: which runs show a mesh
  std::uint64_t groupedMembership = ~std::uint64_t{0}, groupedParents = 0, groupedMeshSwaps = 0;
  std::uint64_t boundsMark = 0;
  Mesh::BoundsChanges boundsChanges;
  SceneRenderer::GroupStats groupStats;
  // Kept between frames so sorting a camera's draws allocates nothing.
  std::vector<DrawItem> background, opaque, transparent;
  std::vector<Renderer*> backgroundRenderers;
  std::vector<KeptBackground> kept;
  BackgroundKey frameKey;
  bool keepBackgrounds = true;
  // Each moving frame's planes carried into its space, for the camera drawing now.
  std::vector<std::pair<const Transform*, ViewPlanes>> frameViews;
  std::vector<Camera*> sortedCameras;
  GraphicsDevice* device = nullptr;
};
RenderModule& Module() { return Engine::Current().Module<RenderModule>(); }
template <class T>
void Remove(std::vector<T*>& v, T* p) {
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
/// Drops what the camera kept: its picture no longer stands for its frames.
void ForgetKept(RenderModule& module, const Camera* camera) {
  std::erase_if(module.kept, [camera](const KeptBackground& k) { return k.camera == camera; });
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Camera

void Camera::OnEnable() { Module().cameras.push_back(this); }
void Camera::OnDisable() {
  RenderModule& module = Module();
  Remove(module.cameras, this);
  // A camera that stops drawing lets its kept picture go (a full screen of memory).
  ForgetKept(module, this);
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->Width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->Height() : Screen::height(); }
float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::viewMatrix() const {
  // The camera's pose without its scale.
  Transform* t = transform();
  Matrix4x4 pose = glm::translate(Matrix4x4(1), t->position()) * glm::mat4_cast(t->rotation());
  return glm::inverse(pose);
}

Matrix4x4 Camera::projectionMatrix() const {
  if (orthographic) {
    float h = orthographicSize, w = h * aspect();
    return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspective(fieldOfView * Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector4 view = viewMatrix() * Vector4(world, 1);
  Vector4 clip = projectionMatrix() * view;
  float w = clip.w != 0 ? clip.w : 1e-6f;
  Vector3 ndc = Vector3(clip) / w;
  if (orthographic) ndc = Vector3(clip);
  return {(ndc.x * 0.5f + 0.5f) * pixelWidth(), (ndc.y * 0.5f + 0.5f) * pixelHeight(), -view.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  Ray r = ScreenPointToRay({screen.x, screen.y});
  // z is the distance along the camera's forward axis, not along the ray.
  Vector3 forward = transform()->TransformDirection({0, 0, -1});
  float along = glm::dot(r.direction, forward);
  if (orthographic || along == 0) return r.origin + forward * screen.z;
  return r.origin + r.direction * (screen.z / along);
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  float nx = screen.x / static_cast<float>(std::max(1, pixelWidth())) * 2.0f - 1.0f;
  float ny = screen.y / static_cast<float>(std::max(1, pixelHeight())) * 2.0f - 1.0f;
  Matrix4x4 inv = glm::inverse(projectionMatrix() * viewMatrix());
  Vector4 nearP = inv * Vector4(nx, ny, -1, 1);
  Vector4 farP = inv * Vector4(nx, ny, 1, 1);
  Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
  return Ray{orthographic ? a : transform()->position(), glm::normalize(b - a)};
}

std::vector<Camera*> Camera::AllCameras() {
  auto cams = Module().cameras;
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return cams;
}

void Light::OnEnable() { Module().lights.push_back(this); }
void Light::OnDisable() { Remove(Module().lights, this); }
Light* Light::Current() { return Module().lights.empty() ? nullptr : Module().lights.back(); }

// ---------------------------------------------------------------------------------------------
// Renderers

void Renderer::OnEnable() {
  RenderModule& module = Module();
  module.renderers.push_back(this);
  enableOrder_ = ++module.enabled;
  ++module.membership;
}
void Renderer::OnDisable() {
  RenderModule& module = Module();
  Remove(module.renderers, static_cast<Renderer*>(this));
  ++module.membership;
}

void LineRenderer::SetPosition(int i, const Vector3& p) {
  if (i >= 0 && static_cast<std::size_t>(i) < positions.size()) positions[static_cast<std::size_t>(i)] = p;
}

namespace {
float Rand01(std::uint32_t& s) {
  s = s * 1664525u + 1013904223u;
  return static_cast<float>((s >> 8) & 0xFFFFFF) / static_cast<float>(0x1000000);
}
}  // namespace

void ParticleSystem::OnEnable() {
  Renderer::OnEnable();
  if (playOnEnable) Play();
}

void ParticleSystem::Play() {
  playing_ = true;
  playTime_ = 0;
  if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Emit(int count) {
  Vector3 origin = transform()->position();
  for (int i = 0; i < count; ++i) {
    // Directions spread over the upper hemisphere, so bursts read as a pop rather than a fall.
    float a = Rand01(seed_) * 2 * Mathf::PI;
    float up = 0.3f + 0.7f * Rand01(seed_);
    float side = std::sqrt(1 - up * up);
    Vector3 dir(std::cos(a) * side, up, std::sin(a) * side);
    float speed = startSpeedMin + (startSpeedMax - startSpeedMin) * Rand01(seed_);
    float size = startSizeMin + (startSizeMax - startSizeMin) * Rand01(seed_);
    particles_.push_back({origin, dir * speed, 0, startLifetime, size, Rand01(seed_) * 360});
  }
}

void ParticleSystem::Update() {
  float dt = Time::deltaTime();
  if (playing_) {
    playTime_ += dt;
    if (emissionRate > 0) {
      emitAccumulator_ += emissionRate * dt;
      int n = static_cast<int>(emitAccumulator_);
      emitAccumulator_ -= static_cast<float>(n);
      Emit(n);
    }
    if (!loop && playTime_ >= duration) playing_ = false;
  }
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](auto& p) { return p.age >= p.lifetime; }),
                   particles_.end());
}

const std::vector<Billboard>& ParticleSystem::Billboards() {
  std::vector<Billboard>& out = billboards_;
  out.clear();
  for (auto& p : particles_) {
    float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    Color c = startColor;
    c.a *= 1 + (endAlpha - 1) * t;
    out.push_back({p.position, p.size * (1 + (endSizeFactor - 1) * t), p.rotation, c});
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Drawing

std::vector<Renderer*> SceneRenderer::ActiveRenderers() { return Module().renderers; }

void SceneRenderer::SetDevice(GraphicsDevice* device) { Module().device = device; }
GraphicsDevice* SceneRenderer::Device() { return Module().device; }

MeshFilter* MeshRenderer::filter() {
  if (!filter_)
    if (MeshFilter* f = GetComponent<MeshFilter>()) filter_ = f->SelfRef(f);
  return filter_.Get();
}

const Transform* MeshRenderer::Frame() {
  const std::uint64_t parents = Transform::AnyParentChangeCount();
  if (parents != frameParents_) {
    frame_ = transform()->MovingFrameAbove();
    frameParents_ = parents;
  }
  return frame_;
}

namespace {
Bounds Carried(const Matrix4x4& m, const Bounds& b) {
  const glm::mat3 l(m);
  Bounds out;
  out.center = Vector3(m * Vector4(b.center, 1));
  out.extents = glm::abs(l[0]) * b.extents.x + glm::abs(l[1]) * b.extents.y + glm::abs(l[2]) * b.extents.z;
  return out;
}
}  // namespace

const Bounds& MeshRenderer::BoundsInFrame(const Transform& frame, const Mesh& mesh) {
  if (&frame != boundsFrame_ || &mesh != boundsMesh_ || mesh.Version() != boundsVersion_ ||
      frame.frameEditCount() != boundsEdits_) {
    frameBounds_ = Carried(transform()->MatrixRelativeTo(&frame), mesh.GetBounds());
    boundsFrame_ = &frame;
    boundsMesh_ = &mesh;
    boundsVersion_ = mesh.Version();
    boundsEdits_ = frame.frameEditCount();
  }
  return frameBounds_;
}

bool SceneRenderer::InView(const Matrix4x4& viewProj, const Vector3& center, const Vector3& extents) {
  return ViewPlanes(viewProj).Holds(center, extents);
}

SceneRenderer::GroupStats SceneRenderer::LastGroupStats() { return Module().groupStats; }

LightInfo SceneRenderer::SceneLight() {
  LightInfo light = LightInfo::Neutral();
  if (Light* l = Light::Current()) {
    light.direction = l->transform()->TransformDirection({0, 0, -1});
    light.color = l->color;
    light.intensity = l->intensity;
    light.ambient = Light::ambient;
  }
  return light;
}

namespace {

void RebuildMeshGroups(RenderModule& m) {
  m.meshGroups.clear();
  for (std::uint32_t g = 0; g < m.groups.size(); ++g)
    for (std::uint32_t i = m.groups[g].first; i < m.groups[g].first + m.groups[g].count; ++i)
      if (MeshFilter* mf = m.members[i]->filter(); mf && mf->sharedMesh)
        m.meshGroups.emplace_back(mf->sharedMesh.get(), g);
  std::sort(m.meshGroups.begin(), m.meshGroups.end());
}

/// Sorts the renderers into those in no run and the runs below each moving frame.
void Regroup(RenderModule& m) {
  m.loose.clear();
  m.members.clear();
  m.groups.clear();
  // Frames in the order their first renderer was enabled, each with its renderers in enable order.
  std::vector<std::pair<const Transform*, std::vector<MeshRenderer*>>> byFrame;
  for (Renderer* r : m.renderers) {
    const Transform* frame = r->kind() == Renderer::Kind::Mesh ? static_cast<MeshRenderer*>(r)->Frame() : nullptr;
    if (!frame) {
      m.loose.push_back(r);
      continue;
    }
    auto it = std::find_if(byFrame.begin(), byFrame.end(), [&](const auto& e) { return e.first == frame; });
    if (it == byFrame.end()) it = byFrame.insert(byFrame.end(), {frame, {}});
    it->second.push_back(static_cast<MeshRenderer*>(r));
  }
  for (auto& [frame, list] : byFrame)
    for (std::size_t i = 0; i < list.size(); i += GROUP_SIZE) {
      CullGroup g;
      g.frame = frame;
      g.first = static_cast<std::uint32_t>(m.members.size());
      g.count = static_cast<std::uint32_t>(std::min<std::size_t>(GROUP_SIZE, list.size() - i));
      m.members.insert(m.members.end(), list.begin() + static_cast<std::ptrdiff_t>(i),
                       list.begin() + static_cast<std::ptrdiff_t>(i + g.count));
      m.groups.push_back(g);
    }
  m.groupedMembership = m.membership;
  m.groupedParents = Transform::AnyParentChangeCount();
}

/// Makes a run's box again from its members' boxes.
void RemakeBox(RenderModule& m, CullGroup& g) {
  bool any = false;
  Vector3 lo(0.0f), hi(0.0f);
  g.always = false;
  for (std::uint32_t i = g.first; i < g.first + g.count; ++i) {
    MeshRenderer* mr = m.members[i];
    MeshFilter* mf = mr->filter();
    if (!mf || !mf->sharedMesh) continue;
    if (!mf->sharedMesh->BoundsCurrent()) {
      g.always = true;
      continue;
    }
    const Bounds& b = mr->BoundsInFrame(*g.frame, *mf->sharedMesh);
    // A box that is not a number fails no plane on its own, so no run box can stand in for it.
    if (!std::isfinite(glm::dot(b.center, b.center) + glm::dot(b.extents, b.extents))) {
      g.always = true;
      continue;
    }
    lo = any ? glm::min(lo, b.Min()) : b.Min();
    hi = any ? glm::max(hi, b.Max()) : b.Max();
    any = true;
  }
  g.empty = !any && !g.always;
  // A little larger than the members' boxes, so that rounding can never leave the run out of a
  // view that one of its members reaches into.
  g.box.SetMinMax(lo, hi);
  g.box.extents += (glm::abs(lo) + glm::abs(hi)) * 1e-4f + Vector3(1e-6f);
  g.frameEdits = g.frame->frameEditCount();
  g.dirty = false;
}

/// Brings the runs up to date with what changed since the last frame: renderers enabled or
/// disabled, re-parenting, a filter's mesh replaced, a mesh's bounds changed, something below a
/// frame moved in it.
void RefreshGroups(RenderModule& m) {
  bool remapMeshes = false;
  if (m.membership != m.groupedMembership || Transform::AnyParentChangeCount() != m.groupedParents) {
    Regroup(m);
    remapMeshes = true;
  }
  const std::uint64_t swaps = SharedMeshSlot::AnyChangeCount();
  if (swaps != m.groupedMeshSwaps) {
    for (CullGroup& g : m.groups) g.dirty = true;
    m.groupedMeshSwaps = swaps;
    remapMeshes = true;
  }
  Mesh::BoundsChangedSince(m.boundsMark, m.boundsChanges);
  if (!m.boundsChanges.complete) {
    for (CullGroup& g : m.groups) g.dirty = true;
  } else {
    for (const Mesh* mesh : m.boundsChanges.meshes) {
      auto it =
          std::lower_bound(m.meshGroups.begin(), m.meshGroups.end(), std::pair<const Mesh*, std::uint32_t>{mesh, 0});
      for (; it != m.meshGroups.end() && it->first == mesh; ++it) m.groups[it->second].dirty = true;
    }
  }
  m.groupStats = {m.groups.size(), 0};
  for (CullGroup& g : m.groups) {
    if (!g.dirty && g.frame->frameEditCount() == g.frameEdits) continue;
    RemakeBox(m, g);
    ++m.groupStats.remade;
  }
  if (remapMeshes) RebuildMeshGroups(m);
}

void DrawItemNow(GraphicsDevice& device, Renderer* r, const Matrix4x4& view, const Matrix4x4& proj,
                 const Vector3& camPos, const LightInfo& light) {
  switch (r->kind()) {
    case Renderer::Kind::Mesh: {
      auto* mr = static_cast<MeshRenderer*>(r);
      device.DrawMesh(*mr->filter()->sharedMesh, *mr->sharedMaterial, mr->PropertyBlock(),
                      mr->transform()->localToWorldMatrix(), view, proj, light);
      break;
    }
    case Renderer::Kind::Line: {
      auto* lr = static_cast<LineRenderer*>(r);
      if (lr->positions.size() >= 2)
        device.DrawLine(lr->positions, lr->width, *lr->sharedMaterial, lr->PropertyBlock(), view, proj, camPos,
                        lr->textureMode);
      break;
    }
    case Renderer::Kind::Particles: {
      auto* ps = static_cast<ParticleSystem*>(r);
      const auto& bb = ps->Billboards();
      if (!bb.empty()) device.DrawParticles(bb, *ps->sharedMaterial, view, proj);
      break;
    }
  }
}

KeptBackground* FindKept(RenderModule& module, const Camera& cam) {
  for (KeptBackground& k : module.kept)
    if (k.camera == &cam) return &k;
  return nullptr;
}

/// Starts a screen camera's frame from its kept background picture, drawing the picture again
/// first when anything that went into it changed; then clears depth (backgrounds write none).
/// False, with nothing done, when these backgrounds cannot be kept.
bool StartFromKept(GraphicsDevice& device, const Camera& cam, const LightInfo& light,
                   std::span<const DrawItem> backgrounds, const Matrix4x4& view, const Matrix4x4& proj,
                   const Vector3& camPos) {
  RenderModule& module = Module();
  std::vector<Renderer*>& list = module.backgroundRenderers;
  list.clear();
  for (const DrawItem& it : backgrounds) list.push_back(it.r);
  BackgroundKey& key = module.frameKey;
  if (!MakeBackgroundKey(device, cam, light, list, key)) return false;
  KeptBackground* kept = FindKept(module, cam);
  if (!kept) kept = &module.kept.emplace_back(KeptBackground{&cam, {}, nullptr});
  if (!kept->picture || !(kept->key == key)) {
    const int w = device.BackbufferWidth(), h = device.BackbufferHeight();
    if (!kept->picture || kept->picture->Width() != w || kept->picture->Height() != h)
      kept->picture = std::make_shared<RenderTexture>(w, h, 0);
    device.BeginPass(kept->picture.get());
    device.Clear(true, false, cam.backgroundColor);
    for (Renderer* r : list) DrawItemNow(device, r, view, proj, camPos, light);
    device.BeginPass(nullptr);
    std::swap(kept->key, key);
  }
  device.CopyColorFrom(*kept->picture);
  device.Clear(false, true);
  return true;
}

/// One camera's draws into the current pass, after clearing it as the camera says: what its mask
/// sees and its view holds, backgrounds far to near, opaque front to back, then transparent back
/// to front. With grouped set, the renderers are the module's own, walked through its runs. With
/// mayKeep set (a camera drawing to the screen, on a device where copies beat draws), a camera
/// that clears to its colour starts from its kept background picture.
void DrawThrough(GraphicsDevice& device, const Camera& cam, const LightInfo& light,
                 const std::vector<Renderer*>& renderers, bool grouped, bool mayKeep) {
  RenderModule& module = Module();
  std::vector<DrawItem>& background = module.background;
  std::vector<DrawItem>& opaque = module.opaque;
  std::vector<DrawItem>& transparent = module.transparent;
  Matrix4x4 view = cam.viewMatrix();
  Matrix4x4 proj = cam.projectionMatrix();
  const Matrix4x4 viewProj = proj * view;
  Vector3 camPos = cam.transform()->position();
  background.clear();
  opaque.clear();
  transparent.clear();
  const ViewPlanes worldView(viewProj);
  std::vector<std::pair<const Transform*, ViewPlanes>>& frameViews = module.frameViews;
  frameViews.clear();
  auto frameView = [&](const Transform* frame) -> const ViewPlanes& {
    for (const auto& [f, planes] : frameViews)
      if (f == frame) return planes;
    frameViews.emplace_back(frame, ViewPlanes(viewProj * frame->localToWorldMatrix()));
    return frameViews.back().second;
  };
  auto consider = [&](Renderer* r, std::uint64_t order) {
    if (!r->sharedMaterial || !cam.cullingMask.Contains(r->gameObject()->layer())) return;
    if (r->kind() == Renderer::Kind::Mesh) {
      MeshFilter* mf = static_cast<MeshRenderer*>(r)->filter();
      if (!mf || !mf->sharedMesh) return;
      if (mf->sharedMesh->BoundsCurrent()) {
        auto* mr = static_cast<MeshRenderer*>(r);
        if (const Transform* frame = mr->Frame()) {
          // Below a moving frame the box stays in the frame's space and the view is carried into
          // it, once per frame: a turning coil's rings are tested without a world matrix each.
          const Bounds& b = mr->BoundsInFrame(*frame, *mf->sharedMesh);
          if (!frameView(frame).Holds(b.center, b.extents)) return;
        } else {
          const Matrix4x4& model = r->transform()->localToWorldMatrix();
          const Bounds& b = mf->sharedMesh->GetBounds();
          const glm::mat3 m(model);
          const Vector3 center = Vector3(model * Vector4(b.center, 1));
          const Vector3 extents =
              glm::abs(m[0]) * b.extents.x + glm::abs(m[1]) * b.extents.y + glm::abs(m[2]) * b.extents.z;
          if (!worldView.Holds(center, extents)) return;
        }
      }
    }
    const bool isTransparent = r->sharedMaterial->IsTransparent() || r->kind() == Renderer::Kind::Particles;
    std::vector<DrawItem>& into = isTransparent ? transparent : r->sharedMaterial->IsBackground() ? background : opaque;
    into.push_back({r, glm::length(r->transform()->position() - camPos), order});
  };
  if (grouped) {
    RefreshGroups(module);
    for (Renderer* r : module.loose) consider(r, r->EnableOrder());
    for (const CullGroup& g : module.groups) {
      if (g.empty) continue;
      if (!g.always && !frameView(g.frame).Holds(g.box.center, g.box.extents)) continue;
      for (std::uint32_t i = g.first; i < g.first + g.count; ++i)
        consider(module.members[i], module.members[i]->EnableOrder());
    }
  } else {
    for (std::size_t i = 0; i < renderers.size(); ++i) consider(renderers[i], i);
  }
  // Backgrounds write no depth, so the nearer of two must come later to show. Opaque draws go
  // front to back within their queue, so that what is hidden fails the depth test before it is
  // shaded; transparent ones go back to front, so each blends over what lies behind it.
  // Ties keep the list's order, whichever way the walk met them.
  StableSortInPlace(background.begin(), background.end(), [](const DrawItem& a, const DrawItem& b) {
    const int qa = a.r->sharedMaterial->RenderQueue(), qb = b.r->sharedMaterial->RenderQueue();
    if (qa != qb) return qa < qb;
    return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
  });
  StableSortInPlace(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    const int qa = a.r->sharedMaterial->RenderQueue(), qb = b.r->sharedMaterial->RenderQueue();
    if (qa != qb) return qa < qb;
    return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
  });
  StableSortInPlace(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
  });
  const bool keeps = mayKeep && cam.clearFlags == CameraClearFlags::SolidColor && !background.empty() &&
                     StartFromKept(device, cam, light, background, view, proj, camPos);
  if (!keeps) {
    if (mayKeep) ForgetKept(module, &cam);
    if (cam.clearFlags != CameraClearFlags::Nothing)
      device.Clear(cam.clearFlags == CameraClearFlags::SolidColor, true, cam.backgroundColor);
    for (auto& it : background) DrawItemNow(device, it.r, view, proj, camPos, light);
  }
  for (auto& it : opaque) DrawItemNow(device, it.r, view, proj, camPos, light);
  for (auto& it : transparent) DrawItemNow(device, it.r, view, proj, camPos, light);
}

}  // namespace

void SceneRenderer::RenderCameras(GraphicsDevice& device, const Color& screenColor) {
  const LightInfo light = SceneLight();
  RenderModule& module = Module();
  std::vector<Camera*>& cameras = module.sortedCameras;
  cameras.assign(module.cameras.begin(), module.cameras.end());
  StableSortInPlace(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  const bool mayKeep = module.keepBackgrounds && device.CopiesBeatDraws();
  if (!mayKeep) module.kept.clear();
  bool screenCleared = false;
  auto clearScreen = [&] {
    device.BeginPass(nullptr);
    device.Clear(true, true, screenColor);
    screenCleared = true;
  };
  for (Camera* cam : cameras) {
    const bool toScreen = !cam->targetTexture;
    const bool clearsColor = cam->clearFlags == CameraClearFlags::SolidColor;
    // A camera that clears the screen to its colour does the frame's one clear itself.
    if (toScreen && !screenCleared && !clearsColor) clearScreen();
    if (!toScreen && !module.kept.empty()) ForgetKept(module, cam);
    device.BeginPass(cam->targetTexture.get());
    if (toScreen) screenCleared = true;
    DrawThrough(device, *cam, light, module.renderers, true, mayKeep && toScreen);
  }
  if (!screenCleared) clearScreen();
}

void SceneRenderer::RenderCamera(GraphicsDevice& device, const Camera& cam, const LightInfo& light,
                                 const std::vector<Renderer*>& renderers) {
  device.BeginPass(cam.targetTexture.get());
  DrawThrough(device, cam, light, renderers, &renderers == &Module().renderers, false);
}

void SceneRenderer::SetKeepsBackgrounds(bool keep) { Module().keepBackgrounds = keep; }
bool SceneRenderer::KeepsBackgrounds() { return Module().keepBackgrounds; }
std::size_t SceneRenderer::KeptBackgrounds() { return Module().kept.size(); }

void Camera::Render() {
  if (GraphicsDevice* device = SceneRenderer::Device())
    SceneRenderer::RenderCamera(*device, *this, SceneRenderer::SceneLight(), Module().renderers);
}

}  // namespace sw
