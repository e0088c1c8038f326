#include "ui/result_ghost.h"

#include "coil/coil.h"
#include "coil/deform_element.h"
#include "core/game_controller.h"
#include "platform/components/camera.h"
#include "platform/components/renderers.h"
#include "platform/core/time.h"
#include "platform/physics/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "scoring/coil_progress_controller.h"

#include <cmath>

namespace sw {

namespace {

/// The layer no game camera draws: the target's own rendering uses it for the same reason.
int GhostLayer() { return LayerMask::NameToLayer("TargetCoil"); }

/// A copy of a ring's mesh with every vertex pushed away from the mesh's own Z axis (the coil's
/// axis) by `rise`, in the mesh's units: the ring as it would be at another height.
std::shared_ptr<Mesh> RaisedCopy(const Mesh& mesh, float rise) {
  std::vector<Vector3> vertices(mesh.Vertices().begin(), mesh.Vertices().end());
  for (Vector3& v : vertices) {
    const float len = std::hypot(v.x, v.y);
    if (len <= 1e-7f) continue;
    // A ring narrower than it is wound to would turn inside out: it shrinks to its axis instead.
    const float scale = std::max(0.0f, len + rise) / len;
    v.x *= scale;
    v.y *= scale;
  }
  auto copy = std::make_shared<Mesh>();
  copy->name = mesh.name + " (ghost)";
  copy->SetVertices(std::move(vertices));
  copy->SetTriangles(mesh.Triangles());
  copy->RecalculateBounds();
  return copy;
}

}  // namespace

void ResultGhost::OnEnable() {
  if (Button* b = _toggleButton.Get()) ListenWhileEnabled(b->onClick, [this] { Toggle(); });
  SetShown(false);
}

void ResultGhost::OnDisable() {
  // The level the ghost was made for ends with the screen.
  Reset();
}

void ResultGhost::Reset() {
  SetShown(false);
  Clear();
}

void ResultGhost::SetShown(bool shown) {
  if (shown && _pairs.empty() && !Build()) shown = false;
  _shown = shown;
  if (GameObject* root = _ghostRoot.Get()) root->SetActive(shown);
  if (RawImage* image = _image.Get()) image->gameObject()->SetActive(shown);
  if (shown) Follow();
  UpdateLabel();
}

void ResultGhost::UpdateLabel() {
  if (Text* t = _toggleLabel.Get()) t->SetText(_shown ? _hideText : _showText);
}

bool ResultGhost::Build() {
  Clear();
  GameController* gc = GameController::Instance();
  Coil* coil = gc ? gc->GetCoil() : nullptr;
  Camera* gameCamera = gc ? gc->GameCamera() : nullptr;
  CoilProgressController* progress = coil ? coil->GetComponent<CoilProgressController>() : nullptr;
  if (!coil || !gameCamera || !progress || !progress->HasTarget()) return false;

  // Beside the coil, not under it: nothing that looks for the coil's rings finds these.
  Transform* holder = coil->transform()->parent();
  GameObject* root = GameObject::Create("ResultGhost", holder);
  _ghostRoot = root->ref();
  const int layer = GhostLayer();
  _material = std::make_shared<Material>("Unlit");
  _material->name = "ResultGhost";
  _material->SetColor("_Color", Color::White());
  // Both faces: seen from above, the inside of a ring's far side is part of the outline too.
  _material->SetCullMode(CullMode::Off);

  for (DeformElement* ring : progress->DeformElements()) {
    // The target's rings as its finished spool shows them: those that rise above their start.
    if (ring->TargetHeight() - ring->StartHeight() < CoilProgressController::MIN_RISE) continue;
    auto* filter = ring->GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh) continue;
    const float scale = ring->transform()->lossyScale().x;
    if (!(std::fabs(scale) > 1e-6f)) continue;
    const float rise = (ring->TargetHeight() - ring->Height()) / scale;
    GameObject* ghost = GameObject::Create("Ghost_" + ring->gameObject()->name(), root->transform());
    ghost->SetLayer(layer);
    ghost->AddComponent<MeshFilter>()->sharedMesh = RaisedCopy(*filter->sharedMesh, rise);
    ghost->AddComponent<MeshRenderer>()->sharedMaterial = _material;
    _pairs.push_back({ring->transform()->SelfRef(ring->transform()), ghost->transform()->SelfRef(ghost->transform())});
  }
  if (_pairs.empty()) {
    Clear();
    return false;
  }

  // The game camera's twin, drawing only the ghost, into a picture of the screen's size.
  GameObject* camObj = GameObject::Create("ResultGhostCamera", gameCamera->transform());
  auto* camera = camObj->AddComponent<Camera>();
  camera->cullingMask = LayerMask(1u << layer);
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = Color::Clear();
  camera->depth = gameCamera->depth - 1;
  _camera = camera->SelfRef(camera);
  _gameCamera = gameCamera->SelfRef(gameCamera);
  return true;
}

void ResultGhost::Clear() {
  if (GameObject* root = _ghostRoot.Get()) Destroy(root);
  if (Camera* camera = _camera.Get()) Destroy(camera->gameObject());
  _ghostRoot = {};
  _camera = {};
  _gameCamera = {};
  _pairs.clear();
  if (RawImage* image = _image.Get()) image->renderTexture.reset();
  if (_texture) _texture->Release();
  _texture.reset();
  _material.reset();
}

void ResultGhost::Follow() {
  Camera* camera = _camera.Get();
  Camera* gameCamera = _gameCamera.Get();
  if (!camera || !gameCamera) return;
  for (const Pair& p : _pairs) {
    Transform* ring = p.ring.Get();
    Transform* ghost = p.ghost.Get();
    if (!ring || !ghost) continue;
    ghost->SetPosition(ring->position());
    ghost->SetRotation(ring->rotation());
    const Vector3 parentScale = ghost->parent() ? ghost->parent()->lossyScale() : Vector3(1);
    ghost->SetLocalScale(ring->lossyScale() / parentScale);
  }
  camera->transform()->SetLocalPositionAndRotation(Vector3(0), Quaternion(1, 0, 0, 0));
  camera->fieldOfView = gameCamera->fieldOfView;
  camera->nearClipPlane = gameCamera->nearClipPlane;
  camera->farClipPlane = gameCamera->farClipPlane;
  camera->orthographic = gameCamera->orthographic;
  camera->orthographicSize = gameCamera->orthographicSize;
  const int width = Screen::width(), height = Screen::height();
  if (!_texture || _texture->Width() != width || _texture->Height() != height) {
    if (_texture) _texture->Release();
    _texture = std::make_shared<RenderTexture>(width, height, 24);
    camera->targetTexture = _texture;
    if (RawImage* image = _image.Get()) image->renderTexture = _texture;
  }
}

void ResultGhost::LateUpdate() {
  if (_shown) Follow();
}

}  // namespace sw
