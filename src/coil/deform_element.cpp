#include "coil/deform_element.h"

#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace sw {

namespace {

const int COLOR_ID = Shader::PropertyToID("_Color");

// The rise RaiseKeepsFrame tries, in the mesh's own units, and how far a normal or tangent may
// move under it (float rounding of recomputing them is well below this).
constexpr float TRIAL_RISE = 1.5f;
constexpr float FRAME_TOLERANCE = 1e-5f;

/// Normals first, then the tangents that are made orthogonal to them.
void RecalculateFrame(Mesh& mesh) {
  mesh.RecalculateNormals();
  mesh.RecalculateTangents();
}

void PushFromLocalZ(std::vector<Vector3>& vertices, float rise) {
  for (Vector3& v : vertices) {
    const float len = glm::length(Vector2(v.x, v.y));
    if (len <= 1e-7f) continue;
    v.x += v.x * (rise / len);
    v.y += v.y * (rise / len);
  }
}

template <class V>
float MaxDifference(const std::vector<V>& a, const std::vector<V>& b) {
  if (a.size() != b.size()) return INFINITY;
  float worst = 0;
  for (std::size_t i = 0; i < a.size(); ++i) worst = std::max(worst, glm::length(a[i] - b[i]));
  return worst;
}

struct FrameTrial {
  std::uint64_t version = 0;
  bool keeps = false;
  std::shared_ptr<const std::vector<Vector4>> restTangents;
};

/// The trial of the last template mesh tried: every ring of a coil shares one template, so one
/// trial serves them all.
FrameTrial& LastTrial(const Mesh& mesh) {
  static FrameTrial trial;
  if (trial.version == mesh.Version()) return trial;
  Mesh rest;
  rest.SetVertices(mesh.Vertices());
  rest.SetTriangles(mesh.Triangles());
  rest.SetUV(mesh.UV());
  RecalculateFrame(rest);
  Mesh raised = rest;
  std::vector<Vector3> pushed = rest.Vertices();
  PushFromLocalZ(pushed, TRIAL_RISE);
  raised.SetVertices(pushed);
  RecalculateFrame(raised);
  trial.version = mesh.Version();
  trial.keeps = MaxDifference(rest.Normals(), raised.Normals()) < FRAME_TOLERANCE &&
                MaxDifference(rest.Tangents(), raised.Tangents()) < FRAME_TOLERANCE;
  trial.restTangents = std::make_shared<const std::vector<Vector4>>(rest.Tangents());
  return trial;
}

/// Whether a push away from the world X axis through the ring's centre is, in the ring's own
/// space, the same distance (over the scale) from its local Z axis: local Z along world X, and a
/// round cross-section (local X and Y square to world X, to each other, and equally long).
bool PushIsRadialAboutLocalZ(const Matrix4x4& toWorld) {
  const Vector3 x(toWorld[0]), y(toWorld[1]), z(toWorld[2]);
  const float sx = glm::length(x), sy = glm::length(y), sz = glm::length(z);
  if (!(sx > 0) || !(sy > 0) || !(sz > 0)) return false;
  constexpr float EPS = 1e-4f;
  return std::fabs(x.x) <= EPS * sx && std::fabs(y.x) <= EPS * sy && std::fabs(glm::dot(x, y)) <= EPS * sx * sy &&
         std::fabs(sx - sy) <= EPS * sx && std::fabs(std::fabs(z.x) - sz) <= EPS * sz;
}

}  // namespace

bool DeformElement::RaiseKeepsFrame(const Mesh& mesh) { return LastTrial(mesh).keeps; }

DeformElement::~DeformElement() {
  // The working copy goes with the ring and the holder gets the template mesh back. The collider
  // goes with the ring too, so it is not given a new shape first (a new tree per ring would make
  // every scene unload pay for 40 of them).
  if (!_isInitialized) return;
  if (MeshFilter* f = _mishFilter.Get()) f->sharedMesh = _originMesh;
  _workingMesh.reset();
}

MeshRenderer* DeformElement::GetRenderer() {
  if (!_meshRenderer) {
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) _meshRenderer = r->SelfRef(r);
  }
  return _meshRenderer.Get();
}

void DeformElement::Initialize() {
  if (_isInitialized) return;
  MeshFilter* filter = _mishFilter.Get();
  if (!filter) {
    if (MeshFilter* f = GetComponent<MeshFilter>()) {
      _mishFilter = f->SelfRef(f);
      filter = f;
    }
  }
  if (!filter || !filter->sharedMesh) return;
  GetRenderer();
  _originMesh = filter->sharedMesh;
  if (MeshCollider* c = GetComponent<MeshCollider>()) _meshcollider = c->SelfRef(c);
  if (!_materialBlock) _materialBlock = std::make_unique<MaterialPropertyBlock>();

  auto mesh = std::make_shared<Mesh>();
  mesh->name = _originMesh->name + " (working)";
  mesh->SetVertices(_originMesh->Vertices());
  mesh->SetTriangles(_originMesh->Triangles());
  mesh->SetUV(_originMesh->UV());
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  _workingMesh = mesh;
  const FrameTrial& trial = LastTrial(*_originMesh);
  _keepsFrame = trial.keeps;
  _restTangents = trial.restTangents;
  filter->sharedMesh = mesh;
  if (MeshCollider* c = _meshcollider.Get()) c->SetSharedMesh(mesh);
  _isInitialized = true;
  _startHeight = Height();
}

void DeformElement::ForceDeinitialize() {
  if (!_isInitialized) return;
  if (MeshFilter* f = _mishFilter.Get()) f->sharedMesh = _originMesh;
  if (MeshCollider* c = _meshcollider.Get()) c->SetSharedMesh(_originMesh);
  _workingMesh.reset();
  _isInitialized = false;
}

void DeformElement::UpdateMesh() {
  MeshFilter* f = _mishFilter.Get();
  if (MeshCollider* c = _meshcollider.Get(); c && f) c->SetSharedMesh(f->sharedMesh);
}

float DeformElement::Height() {
  MeshFilter* f = _mishFilter.Get();
  if (!f || !f->sharedMesh) return _height;
  _height = f->sharedMesh->GetBounds().extents.x * f->transform()->lossyScale().x;
  return _height;
}

void DeformElement::SetHeight(float value) {
  if (!_isInitialized || !_isAvailable) return;
  MeshFilter* f = _mishFilter.Get();
  if (!f || !f->sharedMesh) return;
  const float h = Height();
  const float delta = value - h;
  Mesh& mesh = *f->sharedMesh;
  Transform* holder = f->transform();
  const Matrix4x4& toWorld = holder->localToWorldMatrix();
  const Matrix4x4 toLocal = glm::inverse(toWorld);
  const Vector3 centre = holder->position();
  _scratch.assign(mesh.Vertices().begin(), mesh.Vertices().end());
  Vector3 lo(INFINITY), hi(-INFINITY);
  for (Vector3& v : _scratch) {
    Vector3 p = Vector3(toWorld * Vector4(v, 1));
    // The axis runs parallel to world X through the ring's centre, level with the vertex.
    Vector3 c(p.x, centre.y, centre.z);
    Vector3 out = p - c;
    float len = glm::length(out);
    if (len > 1e-7f) {  // else on the axis: nowhere to push it
      p += out * (delta / len);
      v = Vector3(toLocal * Vector4(p, 1));
    }
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  _height = value;
  mesh.SetVertices(_scratch);
  if (!_scratch.empty())
    mesh.SetBounds(Bounds::FromMinMax(lo, hi));
  else
    mesh.RecalculateBounds();
  if (_keepsFrame && PushIsRadialAboutLocalZ(toWorld)) {
    // Only the vertices moved: the normals are the template's, and the tangents are those of
    // the resting shape, set once (a working copy has none until its first rise).
    if (_restTangents && mesh.Tangents().size() != mesh.VertexCount()) mesh.SetTangents(*_restTangents);
  } else {
    RecalculateFrame(mesh);
  }
}

void DeformElement::SetColor(const Color& color) {
  if (!_isInitialized) return;
  if (!_materialBlock) _materialBlock = std::make_unique<MaterialPropertyBlock>();
  _materialBlock->SetColor(COLOR_ID, color);
  if (MeshRenderer* r = GetRenderer()) r->SetPropertyBlock(*_materialBlock);
  _color = color;
}

void DeformElement::SetMaterial(std::shared_ptr<Material> material, const std::string& materialId) {
  MeshRenderer* r = GetRenderer();
  if (r) r->sharedMaterial = material;
  _materialId = materialId;
  if (_materialBlock && material) _color = material->GetColor(COLOR_ID);
}

}  // namespace sw
