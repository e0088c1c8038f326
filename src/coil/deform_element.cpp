#include "coil/deform_element.h"

#include "platform/components/collider.h"
#include "platform/components/renderers.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace sw {

namespace {
const int COLOR_ID = Shader::PropertyToID("_Color");
}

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
  for (Vector3& v : _scratch) {
    Vector3 p = Vector3(toWorld * Vector4(v, 1));
    // The axis runs parallel to world X through the ring's centre, level with the vertex.
    Vector3 c(p.x, centre.y, centre.z);
    Vector3 out = p - c;
    float len = glm::length(out);
    if (len <= 1e-7f) continue;  // on the axis: nowhere to push it
    p += out * (delta / len);
    v = Vector3(toLocal * Vector4(p, 1));
  }
  _height = value;
  mesh.SetVertices(_scratch);
  mesh.RecalculateTangents();
  mesh.RecalculateBounds();
  mesh.RecalculateNormals();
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
